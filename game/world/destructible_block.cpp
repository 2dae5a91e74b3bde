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
  if (!_geometry.Rebuild(inPolygons, _simplification ? *_simplification : kNoSimplification, width, height, depth))
    return;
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
  // A slab keeps its depth, so the walls' heights are set when a collider is made, and again only
  // for a rebuild that brings another depth.
  if (depth != _wallDepth) {
    _wallDepth = depth;
    for (WallChainCollider* collider : _colliders) SetWallHeights(*collider);
    for (WallChainCollider* collider : _spareColliders) SetWallHeights(*collider);
  }
  for (size_t i = 0; i < chains.size(); ++i) {
    if (i == _colliders.size()) _colliders.push_back(TakeCollider());
    // A wall the cut did not reach keeps its collider as it is, world shape and all.
    if (HoldsChain(*_colliders[i], chains[i])) continue;
    _colliders[i]->SetChain(chains[i], false);
  }
}

bool DestructibleBlock::HoldsChain(const WallChainCollider& collider, const WallChainPoints& chain) {
  const std::vector<WallChain>& held = collider.Chains();
  return held.size() == 1 && !held[0].closed && held[0].points == chain;
}

void DestructibleBlock::SetWallHeights(WallChainCollider& collider) const {
  // The block lies on its side under the grid: its walls hang from the face (height 0) down
  // through the slab.
  collider.SetHeights(-_wallDepth, 0);
}

WallChainCollider* DestructibleBlock::TakeCollider() {
  if (_spareColliders.empty()) {
    WallChainCollider& made = GetGameObject().AddComponent<WallChainCollider>();
    SetWallHeights(made);
    return &made;
  }
  WallChainCollider* collider = _spareColliders.back();
  _spareColliders.pop_back();
  collider->SetEnabled(true);
  return collider;
}

}  // namespace tc
