#include "app/renderer_lookups.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace tc {

namespace {

// Frames an object must stand still before it joins the standing world's batches: one that moves
// now and then would otherwise have them built again each time it stops.
constexpr std::int64_t kStillFrames = 30;
// Frames a renderer may go undrawn before its lookups are dropped.
constexpr std::int64_t kUnusedFrames = 120;

}  // namespace

const RendererLookups::Lookup& RendererLookups::Of(const Renderer& renderer, std::int64_t frame) {
  Lookup& lookup = _lookups[&renderer];
  const Node& node = renderer.GetNode();
  const std::shared_ptr<LifeToken>& life = LifeTokenOf(renderer);
  bool sameRenderer = !lookup.life.owner_before(life) && !life.owner_before(lookup.life);
  bool fresh = !sameRenderer || lookup.componentCount != renderer.GetGameObject().Components().size();
  if (fresh) {
    Find(renderer, lookup);
    lookup.movedAt = frame;
  }
  if (fresh || lookup.nodeVersion != node.Version()) {
    Vec3 scale = glm::abs(node.LossyScale());
    lookup.primitiveSize = std::max({scale.x, scale.y, scale.z});
    lookup.nodeVersion = node.Version();
    lookup.movedAt = frame;
  }
  lookup.still = frame - lookup.movedAt >= kStillFrames;
  lookup.seenAt = frame;
  return lookup;
}

void RendererLookups::Find(const Renderer& renderer, Lookup& lookup) {
  const GameObject& object = renderer.GetGameObject();
  lookup.filter = object.GetComponent<MeshFilter>();
  lookup.skinned = dynamic_cast<const SkinnedMeshRenderer*>(&renderer);
  lookup.life = LifeTokenOf(renderer);
  lookup.componentCount = object.Components().size();
}

void RendererLookups::Trim(std::int64_t frame) {
  // A walk over every renderer's lookups is not worth making each frame for the few that go.
  if (frame % kUnusedFrames != 0) return;
  std::erase_if(_lookups, [frame](const auto& entry) { return frame - entry.second.seenAt > kUnusedFrames; });
}

}  // namespace tc
