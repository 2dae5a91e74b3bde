#include "game/world/circle_shape.h"

#include <cmath>
#include <map>
#include <vector>

namespace tc {

namespace {
// Degrees to radians, with the constant the circle has always been built with.
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

CircleShape::CircleShape(Vec2 center, float radius, int segmentCount) { Set(center, radius, segmentCount); }

std::string CircleShape::CheckSegmentCount(int segmentCount) {
  if (segmentCount > kMostSegments) return "segmentCount is at most " + std::to_string(kMostSegments);
  return {};
}

void CircleShape::Set(Vec2 center, float radius, int segmentCount) {
  _center = center;
  _radius = radius;
  BuildVertices(center, radius, segmentCount, _vertices);
}

void CircleShape::BuildVertices(Vec2 center, float radius, int segmentCount, IntPolygon& vertices) {
  // The corners' directions depend on the count alone, and every digger rebuilds its circle every
  // frame: they are worked out once per count.
  thread_local std::map<int, std::vector<Vec2>> directionsOfCount;
  std::vector<Vec2>& directions = directionsOfCount[segmentCount];
  if (directions.empty()) {
    for (int i = 0; i < segmentCount; ++i) {
      float theta = (-360.0f / static_cast<float>(segmentCount) * static_cast<float>(i) - 90.0f) * kDegreesToRadians;
      directions.emplace_back(std::cos(theta), std::sin(theta));
    }
  }
  vertices.clear();
  for (Vec2 direction : directions) {
    Vec2 point(center.x + radius * direction.x, center.y + radius * direction.y);
    vertices.push_back(VectorEx::ToIntPoint(point));
  }
}

ClipBounds CircleShape::BoundsOf(Vec2 center, float radius) {
  return ClipBounds{center - Vec2(radius, radius), center + Vec2(radius, radius)};
}

bool CircleShape::SquareOverlaps(Vec2 center, float radius, Vec2 p, float size) {
  return std::abs(center.x - p.x) - radius - size * 0.5f < 0 && std::abs(center.y - p.y) - radius - size * 0.5f < 0;
}

}  // namespace tc
