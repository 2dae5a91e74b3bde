/*
 * Makes a single circular cut in every terrain found: Start schedules CutOnStart, which moves the
 * clip position into each terrain's own coordinates and passes this object to ExecuteClip. The
 * IClip overrides answer from that position and from radius, which Awake derives from diameter, so
 * both must be set before a clip runs.
 */
#include "game/world/awake_circle_clipper.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_terrain.h"

namespace tc {

TC_REGISTER_COMPONENT(AwakeCircleClipper);

std::string AwakeCircleClipper::Validate() const { return CircleShape::CheckSegmentCount(segmentCount); }

namespace {
std::string OneDecimal(float value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 1);
  if (error != std::errc()) return "NaN";
  return std::string(buffer, end);
}
}  // namespace

std::string AwakeCircleClipper::FormatPoint(Vec2 point) {
  return "(" + OneDecimal(point.x) + ", " + OneDecimal(point.y) + ")";
}

void AwakeCircleClipper::Start() { Invoke(&AwakeCircleClipper::CutOnStart, "CutOnStart", 1.0f); }

void AwakeCircleClipper::CutOnStart() {
  terrains.clear();
  for (DestructibleTerrain* terrain : GetEngine().FindAll<DestructibleTerrain>()) terrains.emplace_back(terrain);
  Logger& log = GetEngine().Log();
  Vec3 position = GetNode().Position();
  for (const Ref<DestructibleTerrain>& terrain : terrains) {
    if (!terrain) continue;
    log.Log("CUT AWAKE");
    // World x and z become the terrain's two axes: an object at (5, 0, 3) with a terrain offset of
    // (1, 1) cuts at (4, 2).
    Vec2 awakePoint = Vec2(position.x, position.z) - terrain->GetPositionOffset();
    currentTouchPoint = awakePoint;
    clipPosition = awakePoint;
    log.Log("awake point " + FormatPoint(awakePoint));
    BuildVertices(awakePoint);
    if (terrain->ExecuteClip(*this)) log.Log("Clip succeeded");
  }
}

void AwakeCircleClipper::BuildVertices(Vec2 center) {
  CircleShape::BuildVertices(center, radius, segmentCount, vertices);
}

const IntPolygon& AwakeCircleClipper::GetVertices() {
  BuildVertices(clipPosition);
  return vertices;
}

ClipBounds AwakeCircleClipper::GetBounds() { return CircleShape::BoundsOf(clipPosition, radius); }

bool AwakeCircleClipper::CheckBlockOverlapping(Vec2 p, float size) {
  // Compares boxes, not the round outline: with radius 0.6 and size 1, centres less than 1.1 apart
  // on both axes overlap, so a square near a corner can pass though the circle misses it.
  return CircleShape::SquareOverlaps(clipPosition, radius, p, size);
}

}  // namespace tc
