// WorldShape: a collider's shape placed in the world, and the overlap tests between two shapes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace tc {

// An axis-aligned box in world space.
struct Bounds {
  Vec3 min{0};
  Vec3 max{0};

  bool Overlaps(const Bounds& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y && other.min.y <= max.y &&
           min.z <= other.max.z && other.min.z <= max.z;
  }
};

// One vertical wall: from `a` to `b` on the ground plane (x, z).
struct WallSegment {
  Vec2 a{0};
  Vec2 b{0};
};

enum class ShapeKind : std::uint8_t {
  // A vertical segment swept by a radius: a capsule, or a sphere when the segment has no length.
  Round,
  // A box turned about y only.
  Box,
  // Vertical walls along segments, from a bottom to a top height.
  Walls,
};

// Every shape is upright, so each one is a figure on the ground plane (x, z) over a height range.
struct WorldShape {
  ShapeKind kind = ShapeKind::Round;
  // Round: the axis at `centre` (x, z) from `yLow` to `yHigh`, swept by `radius`.
  // Box: `centre` (x, z) and `yLow`..`yHigh` are its middle and height; `halfExtents` are along
  // the box's own x and z, which point along `axisX` and `axisZ` on the ground plane.
  // Walls: `segments` from `yLow` to `yHigh`.
  Vec2 centre{0};
  float yLow = 0;
  float yHigh = 0;
  float radius = 0;
  Vec2 halfExtents{0};
  Vec2 axisX{1, 0};
  Vec2 axisZ{0, 1};
  std::vector<WallSegment> segments;
  Bounds bounds;

  static WorldShape Sphere(Vec3 centre, float radius);
  static WorldShape Capsule(Vec2 centre, float yLow, float yHigh, float radius);
  static WorldShape Box(Vec3 centre, Vec3 halfExtents, float yawDegrees);
  static WorldShape Walls(std::vector<WallSegment> segments, float yLow, float yHigh);
  // Recomputes `bounds` from the rest.
  void UpdateBounds();
};

// Whether the two shapes touch or overlap (touching at one point counts as overlapping).
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Whether the straight line from `from` to `to` passes through the shape (touching counts).
bool LineCrosses(const WorldShape& shape, Vec3 from, Vec3 to);

// A solid whose top is at most this far above a body's feet is ground under them, not a wall.
inline constexpr float kStepHeight = 0.25f;

// Solid response: the shortest move of `round` (a Round shape) that takes it out of `solid`.
// The move is across the ground plane, or, when `mayRise` and that is shorter, straight up onto
// the solid's top (a body landing on a floor box); never up onto walls. False when they do not
// overlap, their heights do not meet (a solid entirely below or above does not block), or the
// solid is only a step under the feet of a body that may not rise.
bool PushOutOf(const WorldShape& round, const WorldShape& solid, bool mayRise, Vec3& push);

}  // namespace tc
