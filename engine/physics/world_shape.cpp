/*
 * Builds upright shapes and answers three questions about them: whether two touch, whether a line
 * crosses one, and how a Round must move to get out of one. Heights and ground-plane outlines are
 * measured separately, and a ground point is a Vec2 whose y holds world z. The factories fill in
 * the fields and finish with UpdateBounds; ShapesOverlap rejects pairs on those bounds first, so a
 * field changed by hand needs UpdateBounds again. Touching counts as overlap, but gives nothing to
 * push out of.
 */
#include "engine/physics/world_shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tc {

namespace {

// How far apart two height ranges are; 0 when they meet.
float HeightGap(float aLow, float aHigh, float bLow, float bHigh) {
  // At most one difference is positive for ordered ranges: 0 to 1 against 3 to 4 gives max(-4, 2)
  // = 2.
  return std::max(0.0f, std::max(aLow - bHigh, bLow - aHigh));
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 ClosestOnSegment(Vec2 point, const WallSegment& segment) {
  Vec2 along = segment.b - segment.a;
  float lengthSquared = glm::dot(along, along);
  // A segment of no length is a single point; this also avoids dividing by zero.
  if (lengthSquared <= 0) return segment.a;
  float t = std::clamp(glm::dot(point - segment.a, along) / lengthSquared, 0.0f, 1.0f);
  return segment.a + along * t;
}

// A point in the box's own frame on the ground plane.
Vec2 ToBoxFrame(const WorldShape& box, Vec2 point) {
  Vec2 offset = point - box.centre;
  // Plain dot products suffice because the axes are perpendicular and of unit length.
  return Vec2(glm::dot(offset, box.axisX), glm::dot(offset, box.axisZ));
}

bool RoundRound(const WorldShape& a, const WorldShape& b) {
  Vec2 apart = a.centre - b.centre;
  // A Round's yLow and yHigh are the ends of its core line, caps excluded, so the gap between
  // cores joins the ground distance as in Pythagoras. With radii of 0.5, 0.6 apart and a gap of
  // 0.7, 0.36 + 0.49 = 0.85 is within 1, so they touch.
  float gap = HeightGap(a.yLow, a.yHigh, b.yLow, b.yHigh);
  float reach = a.radius + b.radius;
  return glm::dot(apart, apart) + gap * gap <= reach * reach;
}

bool RoundBox(const WorldShape& round, const WorldShape& box) {
  Vec2 local = ToBoxFrame(box, round.centre);
  // A centre inside the outline is its own nearest point, which leaves just the height gap to
  // compare.
  Vec2 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  Vec2 apart = local - nearest;
  float gap = HeightGap(round.yLow, round.yHigh, box.yLow, box.yHigh);
  return glm::dot(apart, apart) + gap * gap <= round.radius * round.radius;
}

bool RoundWalls(const WorldShape& round, const WorldShape& walls) {
  float gap = HeightGap(round.yLow, round.yHigh, walls.yLow, walls.yHigh);
  // The height gap uses up part of the radius: radius 1 with a gap of 0.6 leaves 0.64, a ground
  // reach of 0.8. Below zero, no wall can be near enough, and squaring later would not reveal it.
  float reachSquared = round.radius * round.radius - gap * gap;
  if (reachSquared < 0) return false;
  for (const WallSegment& segment : walls.segments) {
    Vec2 apart = round.centre - ClosestOnSegment(round.centre, segment);
    if (glm::dot(apart, apart) <= reachSquared) return true;
  }
  return false;
}

// Half the width of the box's shadow on `axis`.
float BoxShadow(const WorldShape& box, Vec2 axis) {
  return std::abs(glm::dot(box.axisX, axis)) * box.halfExtents.x +
         std::abs(glm::dot(box.axisZ, axis)) * box.halfExtents.y;
}

bool BoxBox(const WorldShape& a, const WorldShape& b) {
  if (HeightGap(a.yLow, a.yHigh, b.yLow, b.yHigh) > 0) return false;
  Vec2 apart = b.centre - a.centre;
  // Two boxes are apart exactly when their shadows part along one of their four face directions,
  // so a single gap settles it.
  for (Vec2 axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
    if (std::abs(glm::dot(apart, axis)) > BoxShadow(a, axis) + BoxShadow(b, axis)) return false;
  }
  return true;
}

bool SegmentCrossesBox(const WorldShape& box, const WallSegment& segment) {
  Vec2 a = ToBoxFrame(box, segment.a);
  Vec2 b = ToBoxFrame(box, segment.b);
  Vec2 h = box.halfExtents;
  // Is the segment clear of the box along the box's own axes?
  if (std::max(a.x, b.x) < -h.x || std::min(a.x, b.x) > h.x) return false;
  if (std::max(a.y, b.y) < -h.y || std::min(a.y, b.y) > h.y) return false;
  // Along the segment's normal?
  Vec2 normal(-(b.y - a.y), b.x - a.x);
  // The normal is not scaled to unit length, since both sides of the comparison carry the same
  // factor. For a segment of no length both are 0, and the two axis checks above decide alone.
  float offset = glm::dot(a, normal);
  float shadow = std::abs(normal.x) * h.x + std::abs(normal.y) * h.y;
  return std::abs(offset) <= shadow;
}

bool BoxWalls(const WorldShape& box, const WorldShape& walls) {
  if (HeightGap(box.yLow, box.yHigh, walls.yLow, walls.yHigh) > 0) return false;
  for (const WallSegment& segment : walls.segments) {
    if (SegmentCrossesBox(box, segment)) return true;
  }
  return false;
}

bool SegmentsCross(const WallSegment& p, const WallSegment& q) {
  Vec2 r = p.b - p.a;
  Vec2 s = q.b - q.a;
  // Each sign tells which side of one segment an end of the other lies on. For p from (0, 0) to
  // (2, 0) and q from (1, -1) to (1, 1) they are -2, 2, 2 and -2: opposite in both pairs, so the
  // segments cross.
  float d1 = Cross(r, q.a - p.a);
  float d2 = Cross(r, q.b - p.a);
  float d3 = Cross(s, p.a - q.a);
  float d4 = Cross(s, p.b - q.a);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  // Touching or collinear: an end point lies on the other segment.
  auto onSegment = [](const WallSegment& segment, Vec2 point) {
    Vec2 apart = point - ClosestOnSegment(point, segment);
    // A squared distance, so the tolerance is a millionth of a unit.
    return glm::dot(apart, apart) <= 1e-12f;
  };
  return onSegment(p, q.a) || onSegment(p, q.b) || onSegment(q, p.a) || onSegment(q, p.b);
}

bool WallsWalls(const WorldShape& a, const WorldShape& b) {
  if (HeightGap(a.yLow, a.yHigh, b.yLow, b.yHigh) > 0) return false;
  for (const WallSegment& p : a.segments) {
    for (const WallSegment& q : b.segments) {
      if (SegmentsCross(p, q)) return true;
    }
  }
  return false;
}

// The height range a Round shape fills, caps included.
std::pair<float, float> RoundHeights(const WorldShape& round) {
  // The core line's ends are the cap centres, so each cap adds one radius.
  return {round.yLow - round.radius, round.yHigh + round.radius};
}

std::pair<float, float> SolidHeights(const WorldShape& solid) {
  if (solid.kind == ShapeKind::Round) return RoundHeights(solid);
  return {solid.yLow, solid.yHigh};
}

// A direction for a push whose natural one is undefined (centres on top of each other).
constexpr Vec2 kFallbackPush{1, 0};

bool PushOutOfRound(const WorldShape& round, const WorldShape& solid, Vec2& push) {
  Vec2 apart = round.centre - solid.centre;
  float reach = round.radius + solid.radius;
  float distance = glm::length(apart);
  if (distance >= reach) return false;
  // The threshold avoids dividing by a distance near zero. Radii of 0.5 and 1 at a distance of 1.2
  // give a push of 0.3 away from the solid.
  Vec2 direction = distance > 1e-6f ? apart / distance : kFallbackPush;
  push = direction * (reach - distance);
  return true;
}

bool PushOutOfBox(const WorldShape& round, const WorldShape& box, Vec2& push) {
  Vec2 local = ToBoxFrame(box, round.centre);
  Vec2 h = box.halfExtents;
  Vec2 nearest = glm::clamp(local, -h, h);
  Vec2 apart = local - nearest;
  float distance = glm::length(apart);
  Vec2 localPush;
  // A distance of practically zero means the centre is inside the box or on its edge, where
  // `apart` has no usable direction.
  if (distance > 1e-6f) {
    if (distance >= round.radius) return false;
    localPush = apart / distance * (round.radius - distance);
  } else {
    // Is the centre inside? Then leave through the nearest face.
    float outX = h.x - std::abs(local.x);
    float outZ = h.y - std::abs(local.y);
    if (outX <= outZ) {
      // The centre must reach the face and then clear it by a radius. With a half extent of 1,
      // local x of -0.8 and radius 0.5, outX is 0.2 and the push -0.7, which puts the centre at
      // -1.5.
      localPush = Vec2((local.x < 0 ? -1.0f : 1.0f) * (outX + round.radius), 0);
    } else {
      localPush = Vec2(0, (local.y < 0 ? -1.0f : 1.0f) * (outZ + round.radius));
    }
  }
  // Turns the push from the box's frame back to world directions.
  push = box.axisX * localPush.x + box.axisZ * localPush.y;
  return true;
}

bool PushOutOfWalls(const WorldShape& round, const WorldShape& walls, Vec2& push) {
  // Each wall in turn moves the centre on, so a corner pushes out along both of its walls.
  Vec2 centre = round.centre;
  for (const WallSegment& segment : walls.segments) {
    // Measured from the moved centre, not the original, so the order of the segments can affect
    // the result.
    Vec2 apart = centre - ClosestOnSegment(centre, segment);
    float distance = glm::length(apart);
    if (distance >= round.radius) continue;
    Vec2 direction;
    if (distance > 1e-6f) {
      direction = apart / distance;
    } else {
      Vec2 along = segment.b - segment.a;
      float length = glm::length(along);
      // A centre on the wall line has no side of its own, so it leaves along the normal a quarter
      // turn from a-to-b.
      direction = length > 1e-6f ? Vec2(-along.y, along.x) / length : kFallbackPush;
    }
    centre += direction * (round.radius - distance);
  }
  push = centre - round.centre;
  // Pushes that cancel out exactly count as no push.
  return glm::dot(push, push) > 0;
}

}  // namespace

WorldShape WorldShape::Sphere(Vec3 centre, float radius) {
  // A sphere is a capsule whose core line has no length.
  return Capsule(Vec2(centre.x, centre.z), centre.y, centre.y, radius);
}

WorldShape WorldShape::Capsule(Vec2 centre, float yLow, float yHigh, float radius) {
  WorldShape shape;
  shape.kind = ShapeKind::Round;
  shape.centre = centre;
  shape.yLow = yLow;
  shape.yHigh = yHigh;
  shape.radius = radius;
  shape.UpdateBounds();
  return shape;
}

WorldShape WorldShape::Box(Vec3 centre, Vec3 halfExtents, float yawDegrees) {
  WorldShape shape;
  shape.kind = ShapeKind::Box;
  shape.centre = Vec2(centre.x, centre.z);
  shape.yLow = centre.y - halfExtents.y;
  shape.yHigh = centre.y + halfExtents.y;
  shape.halfExtents = Vec2(halfExtents.x, halfExtents.z);
  // A positive yaw turns +z toward +x.
  float yaw = glm::radians(yawDegrees);
  shape.axisX = Vec2(std::cos(yaw), -std::sin(yaw));
  // At a yaw of 90 degrees this is about (1, 0): the box's own z axis points along world +x.
  shape.axisZ = Vec2(std::sin(yaw), std::cos(yaw));
  shape.UpdateBounds();
  return shape;
}

WorldShape WorldShape::Walls(std::vector<WallSegment> segments, float yLow, float yHigh) {
  WorldShape shape;
  shape.kind = ShapeKind::Walls;
  shape.segments = std::move(segments);
  shape.yLow = yLow;
  shape.yHigh = yHigh;
  shape.UpdateBounds();
  return shape;
}

void WorldShape::UpdateBounds() {
  switch (kind) {
    case ShapeKind::Round:
      bounds.min = Vec3(centre.x - radius, yLow - radius, centre.y - radius);
      bounds.max = Vec3(centre.x + radius, yHigh + radius, centre.y + radius);
      return;
    case ShapeKind::Box: {
      // Each half extent adds its axis's share along world x, giving the tightest upright box
      // around the turned one.
      float extentX = std::abs(axisX.x) * halfExtents.x + std::abs(axisZ.x) * halfExtents.y;
      float extentZ = std::abs(axisX.y) * halfExtents.x + std::abs(axisZ.y) * halfExtents.y;
      bounds.min = Vec3(centre.x - extentX, yLow, centre.y - extentZ);
      bounds.max = Vec3(centre.x + extentX, yHigh, centre.y + extentZ);
      return;
    }
    case ShapeKind::Walls: {
      if (segments.empty()) {
        // No segments to measure, so the bounds shrink to a line at the origin; the wall tests
        // then loop over nothing and find no touch.
        bounds = Bounds{Vec3(0, yLow, 0), Vec3(0, yHigh, 0)};
        return;
      }
      Vec2 low = segments.front().a;
      Vec2 high = low;
      for (const WallSegment& segment : segments) {
        low = glm::min(low, glm::min(segment.a, segment.b));
        high = glm::max(high, glm::max(segment.a, segment.b));
      }
      bounds.min = Vec3(low.x, yLow, low.y);
      bounds.max = Vec3(high.x, yHigh, high.y);
      return;
    }
  }
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
  if (!a.bounds.Overlaps(b.bounds)) return false;
  // Each pair of kinds is tested once, with the lower kind first.
  if (a.kind > b.kind) return ShapesOverlap(b, a);
  // The branches below count on Round sorting before Box and Box before Walls; another enum order
  // would send a pair to the wrong test.
  if (a.kind == ShapeKind::Round) {
    if (b.kind == ShapeKind::Round) return RoundRound(a, b);
    if (b.kind == ShapeKind::Box) return RoundBox(a, b);
    return RoundWalls(a, b);
  }
  if (a.kind == ShapeKind::Box) {
    if (b.kind == ShapeKind::Box) return BoxBox(a, b);
    return BoxWalls(a, b);
  }
  return WallsWalls(a, b);
}

bool LineCrosses(const WorldShape& shape, Vec3 from, Vec3 to) {
  // Which part of the line lies within the shape's heights? Every shape is upright, so the rest
  // is a test on the ground plane.
  auto [low, high] = SolidHeights(shape);
  float enter = 0;
  float leave = 1;
  float rise = to.y - from.y;
  if (rise == 0) {
    // A level line has no rise to divide by: it is within the heights for its whole length or not
    // at all.
    if (from.y < low || from.y > high) return false;
  } else {
    float atLow = (low - from.y) / rise;
    float atHigh = (high - from.y) / rise;
    // Sorting the two fractions makes falling lines work like rising ones. From height 0 to 4
    // across a shape from 1 to 2, they are 0.25 and 0.5, and just that part is tested on the
    // ground plane.
    enter = std::max(enter, std::min(atLow, atHigh));
    leave = std::min(leave, std::max(atLow, atHigh));
    if (enter > leave) return false;
  }
  Vec2 start(from.x, from.z);
  Vec2 along = Vec2(to.x, to.z) - start;
  WallSegment part{start + along * enter, start + along * leave};
  switch (shape.kind) {
    case ShapeKind::Round: {
      Vec2 apart = shape.centre - ClosestOnSegment(shape.centre, part);
      // The full radius applies at every height, caps included, so a line sees a Round as a
      // flat-ended cylinder.
      return glm::dot(apart, apart) <= shape.radius * shape.radius;
    }
    case ShapeKind::Box:
      return SegmentCrossesBox(shape, part);
    case ShapeKind::Walls:
      return std::ranges::any_of(shape.segments, [&](const WallSegment& wall) { return SegmentsCross(part, wall); });
  }
  return false;
}

// `round` must be a Round, as its radius and caps are used unchecked. `push` is written only when
// the result is true.
bool PushOutOf(const WorldShape& round, const WorldShape& solid, bool mayRise, Vec3& push) {
  auto [low, high] = RoundHeights(round);
  auto [solidLow, solidHigh] = SolidHeights(solid);
  // Does the solid reach the body's height at all? A leaf sunk below the floor does not.
  // Merely touching heights (a leaf whose top is level with the body's feet) do not block.
  if (high <= solidLow || solidHigh <= low) return false;
  Vec2 across(0);
  bool overlaps = false;
  switch (solid.kind) {
    case ShapeKind::Round:
      overlaps = PushOutOfRound(round, solid, across);
      break;
    case ShapeKind::Box:
      overlaps = PushOutOfBox(round, solid, across);
      break;
    case ShapeKind::Walls:
      overlaps = PushOutOfWalls(round, solid, across);
      break;
  }
  if (!overlaps) return false;
  // How far the feet must go up to stand on the solid's top; above zero here, since the height
  // check has passed.
  float rise = solidHigh - low;
  // Walls are lines without a surface to stand on, so they can push only sideways.
  bool canStandOn = mayRise && solid.kind != ShapeKind::Walls;
  // Only a step under the feet? A body that may not rise is not thrown sideways off its floor.
  if (rise <= kStepHeight) {
    // Without this, a low ledge would shove a body sideways; instead it is ignored, and so is a
    // wall this low.
    if (!canStandOn) return false;
    push = Vec3(0, rise, 0);
    return true;
  }
  // Is stepping up onto its top the shorter way out?
  if (canStandOn && rise <= glm::length(across)) {
    // Past the step height, a rise of 0.4 beats a sideways push of 0.6, while a rise of 0.8 would
    // not.
    push = Vec3(0, rise, 0);
    return true;
  }
  // The ground push's second component is world z, so the height stays unchanged.
  push = Vec3(across.x, 0, across.y);
  return true;
}

}  // namespace tc
