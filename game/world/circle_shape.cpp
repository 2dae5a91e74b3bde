#include "game/world/circle_shape.h"

#include <algorithm>
#include <cmath>

namespace tc {

namespace {
// Degrees to radians, with the constant the circle has always been built with.
constexpr float kDegreesToRadians = 0.017453292f;
// The cut polygon's corners are truncated to whole units, so they may stand this far outside.
constexpr double kCornerRounding = 2;

struct Point {
  double x;
  double y;
};

double SquaredDistanceToSegment(Point c, Point a, Point b) {
  double dx = b.x - a.x;
  double dy = b.y - a.y;
  double lengthSquared = dx * dx + dy * dy;
  double t = lengthSquared > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / lengthSquared : 0;
  t = std::clamp(t, 0.0, 1.0);
  double ex = a.x + t * dx - c.x;
  double ey = a.y + t * dy - c.y;
  return ex * ex + ey * ey;
}

// The winding of an outline around `c`: +1 or -1 for each time it goes round.
int WindingAround(Point c, const IntPolygon& outline) {
  int winding = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Point a{static_cast<double>(outline[i].X), static_cast<double>(outline[i].Y)};
    const IntPoint& next = outline[(i + 1) % outline.size()];
    Point b{static_cast<double>(next.X), static_cast<double>(next.Y)};
    double side = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (a.y <= c.y && b.y > c.y && side > 0) ++winding;
    if (a.y > c.y && b.y <= c.y && side < 0) --winding;
  }
  return winding;
}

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
  vertices.clear();
  for (int i = 0; i < segmentCount; ++i) {
    float theta = (-360.0f / static_cast<float>(segmentCount) * static_cast<float>(i) - 90.0f) * kDegreesToRadians;
    Vec2 point(center.x + radius * std::cos(theta), center.y + radius * std::sin(theta));
    vertices.push_back(VectorEx::ToIntPoint(point));
  }
}

ClipBounds CircleShape::BoundsOf(Vec2 center, float radius) {
  return ClipBounds{center - Vec2(radius, radius), center + Vec2(radius, radius)};
}

bool CircleShape::SquareOverlaps(Vec2 center, float radius, Vec2 p, float size) {
  return std::abs(center.x - p.x) - radius - size * 0.5f < 0 && std::abs(center.y - p.y) - radius - size * 0.5f < 0;
}

bool CircleShape::Reaches(Vec2 center, float radius, const IntPolygons& ground) {
  double scale = static_cast<double>(VectorEx::float2int64);
  Point c{static_cast<double>(center.x) * scale, static_cast<double>(center.y) * scale};
  double reach = static_cast<double>(radius) * scale + kCornerRounding;
  int winding = 0;
  for (const IntPolygon& outline : ground) {
    for (size_t i = 0; i < outline.size(); ++i) {
      const IntPoint& a = outline[i];
      const IntPoint& b = outline[(i + 1) % outline.size()];
      Point pa{static_cast<double>(a.X), static_cast<double>(a.Y)};
      Point pb{static_cast<double>(b.X), static_cast<double>(b.Y)};
      if (SquaredDistanceToSegment(c, pa, pb) < reach * reach) return true;
    }
    winding += WindingAround(c, outline);
  }
  // No outline comes near: the circle lies wholly inside the ground or wholly outside it.
  return winding != 0;
}

}  // namespace tc
