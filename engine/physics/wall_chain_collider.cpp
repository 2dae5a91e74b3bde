/*
 * Turns polylines into world-space wall segments with one shared height range. The setters store
 * local data and call ShapeChanged; BuildWorldShape then places each point and joins neighbours.
 */
#include "engine/physics/wall_chain_collider.h"

#include <algorithm>
#include <utility>

#include "engine/core/list_room.h"

namespace tc {

TC_REGISTER_COMPONENT(WallChainCollider);

void WallChainCollider::SetChains(std::vector<WallChain> chains) {
  _chains = std::move(chains);
  ShapeChanged();
}

void WallChainCollider::SetChain(const std::vector<Vec2>& points, bool closed) {
  // Keeps the first chain, and so its point storage, for reuse.
  _chains.resize(1);
  AssignWithRoom(_chains[0].points, points);
  _chains[0].closed = closed;
  ShapeChanged();
}

void WallChainCollider::SetHeights(float bottom, float top) {
  _bottom = bottom;
  _top = top;
  ShapeChanged();
}

void WallChainCollider::BuildWorldShape(WorldShape& shape) const {
  // Takes the old shape's storage; `shape` is whole again only after the assignment at the end.
  std::vector<WallSegment> segments = std::move(shape.segments);
  segments.clear();
  size_t segmentCount = 0;
  // An upper bound: n points give n walls when closed, n - 1 when open.
  for (const WallChain& chain : _chains) segmentCount += chain.points.size();
  // A block's walls are rebuilt every frame something digs in it: the list keeps its room.
  ReserveWithRoom(segments, segmentCount);
  Placement placement = WorldPlacement();
  auto ground = [this, &placement](Vec2 point) {
    Vec3 world = placement.Apply(Center() + Vec3(point.x, 0, point.y));
    return Vec2(world.x, world.z);
  };
  for (const WallChain& chain : _chains) {
    size_t count = chain.points.size();
    if (count < 2) continue;
    Vec2 first = ground(chain.points.front());
    Vec2 previous = first;
    for (size_t i = 1; i < count; ++i) {
      Vec2 next = ground(chain.points[i]);
      segments.push_back(WallSegment{previous, next});
      previous = next;
    }
    // Closing a two-point chain would only repeat its one wall backwards.
    if (chain.closed && count > 2) segments.push_back(WallSegment{previous, first});
  }
  float low = placement.Apply(Center() + Vec3(0, _bottom, 0)).y;
  float high = placement.Apply(Center() + Vec3(0, _top, 0)).y;
  // A placement that flips the y axis swaps the two heights, so they are sorted here.
  shape = WorldShape::Walls(std::move(segments), std::min(low, high), std::max(low, high));
}

}  // namespace tc
