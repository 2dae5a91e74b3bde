/*
 * Keeps three lists side by side, one entry per active renderer at the same index: what culling
 * reads, what drawing reads, and what tells of a change. Refresh has Follow rebuild them when the
 * world or its change count differs, then goes through the watches to find which entries Moved or
 * Reshaped must work out again. Both end in PlaceBounds, since the world bounds depend on
 * placement and mesh alike. Material colours are not part of that pass: ColoursOf reads them when
 * a caller asks.
 */
#include "app/renderer_lookups.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace tc {

namespace {

// Frames an object must stand still before it joins the standing world's batches: one that moves
// now and then would otherwise have them built again each time it stops.
constexpr std::int64_t kStillFrames = 30;

// Around every vertex of the mesh: the middle of their box and its half diagonal.
BoundingSphere BoundsOf(const Mesh& mesh) {
  const std::vector<Vec3>& vertices = mesh.Vertices();
  if (vertices.empty()) return BoundingSphere{};
  // Starts from a real vertex: starting from zero would stretch the box to the origin.
  Vec3 low = vertices.front();
  Vec3 high = vertices.front();
  for (const Vec3& vertex : vertices) {
    low = glm::min(low, vertex);
    high = glm::max(high, vertex);
  }
  // A box from (0, 0, 0) to (2, 2, 1) has its centre at (1, 1, 0.5) and a diagonal of 3, so the
  // radius is 1.5.
  return BoundingSphere{(low + high) * 0.5f, glm::length(high - low) * 0.5f};
}

// The mesh the bounds are taken from: the shared mesh, or a primitive at full detail (coarser
// ones lie within it).
const Mesh* BoundsMeshOf(const MeshFilter* filter) {
  if (!filter) return nullptr;
  if (filter->SharedMesh()) return filter->SharedMesh().get();
  if (filter->Primitive() == PrimitiveShape::None) return nullptr;
  return &PrimitiveMesh(filter->Primitive(), MeshDetail::Full);
}

}  // namespace

std::vector<RendererLookups::Lookup>& RendererLookups::Refresh(const RenderWorld* world, std::int64_t frame) {
  if (!world) {
    _lookups.clear();
    _details.clear();
    _watches.clear();
    _world = nullptr;
    return _lookups;
  }
  // Comes before the loop, which would otherwise go through the nodes and meshes of renderers that
  // have left.
  if (world != _world || world->Changes() != _worldChanges) Follow(*world, frame);
  for (size_t i = 0; i < _watches.size(); ++i) {
    Watch& watch = _watches[i];
    // A node without a parent is asked for its own version every frame. With one, a sibling's move
    // changes the parent's number too, so the node's version still decides.
    if (!watch.parent || watch.parent->SubtreeVersion() != watch.parentSubtreeVersion) {
      if (watch.parent) watch.parentSubtreeVersion = watch.parent->SubtreeVersion();
      if (watch.node->Version() != watch.nodeVersion) Moved(i, frame);
    }
    // A rebuilt mesh leaves movedAt alone, so the object goes on counting as still.
    if (watch.mesh && watch.mesh->Version() != watch.meshVersion) Reshaped(i);
    // Last moved in frame 100, it is still from frame 130 on.
    _lookups[i].still = frame - watch.movedAt >= kStillFrames;
  }
  return _lookups;
}

void RendererLookups::Follow(const RenderWorld& world, std::int64_t frame) {
  // Both lists run in creation order: one pass pairs what is known with the members.
  _followedLookups.clear();
  _followedDetails.clear();
  _followedWatches.clear();
  size_t old = 0;
  // With 2, 5 and 7 known and members 5, 7 and 9, `old` passes over 2, keeps 5 and 7, and 9 gets
  // an empty entry.
  for (const RenderWorld::Member& member : world.Members()) {
    while (old < _details.size() && _details[old].creationId < member.creationId) ++old;
    // A changed look drops the entry even for the same renderer; the empty watch that takes its
    // place has no node, which sends it to Find below.
    bool kept = old < _details.size() && _details[old].creationId == member.creationId &&
                _lookups[old].renderer == member.renderer && _details[old].lookChanges == member.lookChanges;
    _followedLookups.push_back(kept ? _lookups[old] : Lookup{});
    _followedDetails.push_back(kept ? _details[old] : Details{});
    // A kept watch brings its movedAt along, so others coming and going do not restart the count
    // of still frames.
    _followedWatches.push_back(kept ? _watches[old] : Watch{});
    _followedLookups.back().renderer = member.renderer;
    _followedLookups.back().blobShadow = member.blobShadow;
    _followedDetails.back().creationId = member.creationId;
    _followedDetails.back().lookChanges = member.lookChanges;
  }
  // Swapping leaves the old lists' memory for the next pass to fill.
  _lookups.swap(_followedLookups);
  _details.swap(_followedDetails);
  _watches.swap(_followedWatches);
  for (size_t i = 0; i < _watches.size(); ++i) {
    if (!_watches[i].node) Find(i, frame);
  }
  _world = &world;
  _worldChanges = world.Changes();
}

void RendererLookups::Find(size_t index, std::int64_t frame) {
  const Renderer& renderer = *_lookups[index].renderer;
  const GameObject& object = renderer.GetGameObject();
  Details& details = _details[index];
  details.node = &object.GetNode();
  const MeshFilter* filter = object.GetComponent<MeshFilter>();
  details.sharedMesh = filter ? filter->SharedMesh().get() : nullptr;
  details.primitive = filter ? filter->Primitive() : PrimitiveShape::None;
  details.skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
  details.material = renderer.DrawnMaterial();
  // One off the current version, so that the first ColoursOf reads the colours.
  details.materialVersion = details.material ? details.material->Version() - 1 : 0;
  Watch& watch = _watches[index];
  watch.node = details.node;
  watch.mesh = BoundsMeshOf(filter);
  Moved(index, frame);
  // Needs details.skinned, set above, to decide whether the bounds hold.
  Reshaped(index);
}

void RendererLookups::Moved(size_t index, std::int64_t frame) {
  Watch& watch = _watches[index];
  Details& details = _details[index];
  // A mirrored axis has a negative scale: (-3, 1, 2) gives a size of 3.
  Vec3 scale = glm::abs(watch.node->LossyScale());
  details.primitiveSize = std::max({scale.x, scale.y, scale.z});
  details.model = watch.node->LocalToWorld();
  details.position = watch.node->Position();
  watch.nodeVersion = watch.node->Version();
  // Moved to another parent, perhaps: that one is asked from now on.
  watch.parent = watch.node->Parent();
  watch.parentSubtreeVersion = watch.parent ? watch.parent->SubtreeVersion() : 0;
  watch.movedAt = frame;
  PlaceBounds(index);
}

void RendererLookups::Reshaped(size_t index) {
  Watch& watch = _watches[index];
  const Mesh* mesh = watch.mesh;
  _details[index].localBounds = mesh ? BoundsOf(*mesh) : BoundingSphere{};
  watch.meshVersion = mesh ? mesh->Version() : 0;
  // Blend shapes move vertices past where the mesh alone puts them.
  _lookups[index].bounded = mesh && !(_details[index].skinned && mesh->BlendShapeCount() > 0);
  PlaceBounds(index);
}

void RendererLookups::PlaceBounds(size_t index) {
  const Mat4& model = _details[index].model;
  const BoundingSphere& local = _details[index].localBounds;
  // The first three columns are the node's axes in the world: lengths 1, 3 and 2 turn a radius of
  // 0.5 into 1.5.
  float stretch = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  _lookups[index].bounds = BoundingSphere{Vec3(model * Vec4(local.centre, 1)), local.radius * stretch};
}

RendererLookups::Colours RendererLookups::ColoursOf(Details& details) {
  const Material* material = details.material;
  if (!material) return Colours{Color(1), Color(0)};
  if (material->Version() != details.materialVersion) {
    details.materialVersion = material->Version();
    details.color = material->GetColor();
    details.emission = material->GetColor(kEmissionColorProperty);
  }
  return Colours{details.color, details.emission};
}

}  // namespace tc
