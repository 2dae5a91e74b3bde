// DestructibleBlock: one cell of the terrain grid — its material polygons, the face-and-walls
// mesh built from them, and one wall-chain collider per wall chain.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/wall_chain_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/reflection.h"
#include "game/world/block_geometry.h"
#include "game/world/block_simplification.h"

namespace tc {

class DestructibleBlock : public Component {
 public:
  // The context the block simplifies with; its grid sets the bounds before every rebuild.
  void SetSimplification(const BlockSimplification& simplification) { _simplification = &simplification; }
  // The lists its grid's blocks rebuild in, one after another.
  void ShareBuildLists(BlockBuildLists& lists) { _geometry.ShareBuildLists(lists); }

  void SetMaterial(SharedMaterial material);
  // Replaces the block's polygons with `inPolygons`, simplified, and rebuilds mesh and colliders.
  void UpdateGeometryWithMoreVertices(const IntPolygons& inPolygons, float width, float height, float depth);

  // The block's current material, after the last simplification.
  const IntPolygons& Polygons() const { return _geometry.Polygons(); }
  const BlockGeometry& Geometry() const { return _geometry; }
  const std::shared_ptr<Mesh>& GetMesh() const { return _mesh; }
  MeshRenderer* GetMeshRenderer() const { return _meshRenderer.Get(); }
  // The colliders in use: one per wall chain, in chain order.
  const std::vector<WallChainCollider*>& Colliders() const { return _colliders; }

 protected:
  void Awake() override;

 private:
  void RebuildMesh();
  void RebuildColliders(float depth);
  WallChainCollider* TakeCollider();
  static bool HoldsChain(const WallChainCollider& collider, const WallChainPoints& chain);
  void SetWallHeights(WallChainCollider& collider) const;

  const BlockSimplification* _simplification = nullptr;
  BlockGeometry _geometry;
  std::shared_ptr<Mesh> _mesh;
  Ref<MeshRenderer> _meshRenderer;
  // Components on this block's own object: the runtime removes whole objects, never single
  // components, so they live exactly as long as the block and plain pointers cannot dangle.
  std::vector<WallChainCollider*> _colliders;
  // Colliders of earlier rebuilds, switched off until a later one needs them again, since no
  // component can be removed and a block is rebuilt many times a second.
  std::vector<WallChainCollider*> _spareColliders;
  // The slab depth the colliders' heights were set for.
  float _wallDepth = std::numeric_limits<float>::quiet_NaN();
};

}  // namespace tc
