#include "game/world/destructible_block.h"

#include <utility>

#include "engine/core/game_object.h"

namespace tc {

TC_REGISTER_COMPONENT(DestructibleBlock);

void DestructibleBlock::Awake() {
  _mesh = std::make_shared<Mesh>();
  _mesh->name = "DestructableBlock";
  GameObject& object = GetGameObject();
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  if (!filter) filter = &object.AddComponent<MeshFilter>();
  filter->SetSharedMesh(_mesh);
  MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (!renderer) renderer = &object.AddComponent<MeshRenderer>();
  _meshRenderer = Ref<MeshRenderer>(renderer);
}

void DestructibleBlock::SetMaterial(SharedMaterial material) {
  if (_meshRenderer) _meshRenderer->SetSharedMaterial(std::move(material));
}

void DestructibleBlock::UpdateGeometryWithMoreVertices(const IntPolygons& inPolygons, float width, float height,
                                                       float depth) {
  static const BlockSimplification kNoSimplification;
  _geometry.Rebuild(inPolygons, _simplification ? *_simplification : kNoSimplification, width, height, depth);
  RebuildMesh();
  RebuildColliders(depth);
}

void DestructibleBlock::RebuildMesh() {
  if (!_mesh) return;
  _mesh->Clear();
  _mesh->SetVertices(_geometry.Vertices());
  _mesh->SetUv(_geometry.Uv());
  _mesh->SetTriangles(_geometry.Triangles());
  _mesh->SetNormals(_geometry.Normals());
}

void DestructibleBlock::RebuildColliders(float depth) {
  const std::vector<WallChainPoints>& chains = _geometry.WallChains();
  // Colliders beyond the new chain count go off and wait for a later rebuild.
  while (_colliders.size() > chains.size()) {
    _colliders.back()->SetEnabled(false);
    _spareColliders.push_back(_colliders.back());
    _colliders.pop_back();
  }
  for (size_t i = 0; i < chains.size(); ++i) {
    if (i == _colliders.size()) _colliders.push_back(TakeCollider());
    WallChainCollider& collider = *_colliders[i];
    collider.SetChain(chains[i], false);
    // The block lies on its side under the grid: its walls hang from the face (height 0) down
    // through the slab.
    collider.SetHeights(-depth, 0);
  }
}

WallChainCollider* DestructibleBlock::TakeCollider() {
  if (_spareColliders.empty()) return &GetGameObject().AddComponent<WallChainCollider>();
  WallChainCollider* collider = _spareColliders.back();
  _spareColliders.pop_back();
  collider->SetEnabled(true);
  return collider;
}

}  // namespace tc
