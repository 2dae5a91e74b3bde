// A circle's reach into a block's ground: the test that lets the grid skip cuts that take nothing.
#include <gtest/gtest.h>

#include "game/world/circle_shape.h"

namespace tc {
namespace {

// A counter-clockwise square from (x0, y0) to (x1, y1), in grid units.
IntPolygon Square(float x0, float y0, float x1, float y1) {
  return {VectorEx::ToIntPoint({x0, y0}), VectorEx::ToIntPoint({x1, y0}), VectorEx::ToIntPoint({x1, y1}),
          VectorEx::ToIntPoint({x0, y1})};
}

IntPolygon Reversed(IntPolygon polygon) { return IntPolygon(polygon.rbegin(), polygon.rend()); }

TEST(CircleReach, ACircleReachesGroundItOverlapsAndNoOther) {
  const IntPolygons block = {Square(0, 0, 1, 1)};
  // A block with a hole from 0.2 to 0.8, wound the other way.
  const IntPolygons ring = {Square(0, 0, 1, 1), Reversed(Square(0.2f, 0.2f, 0.8f, 0.8f))};
  struct Case {
    const char* name;
    Vec2 center;
    float radius;
    const IntPolygons* ground;
    bool reaches;
  };
  const Case cases[] = {
      {"far away", {3, 3}, 0.6f, &block, false},
      {"just short of an edge", {1.7f, 0.5f}, 0.6f, &block, false},
      {"across an edge", {1.5f, 0.5f}, 0.6f, &block, true},
      {"wholly inside the ground", {0.5f, 0.5f}, 0.2f, &block, true},
      {"the whole block inside it", {0.5f, 0.5f}, 2, &block, true},
      {"wholly inside the hole", {0.5f, 0.5f}, 0.2f, &ring, false},
      {"from the hole into the ground", {0.5f, 0.5f}, 0.35f, &ring, true},
      {"no ground left", {0.5f, 0.5f}, 0.6f, nullptr, false},
  };
  const IntPolygons none;
  for (const Case& c : cases) {
    EXPECT_EQ(CircleShape::Reaches(c.center, c.radius, c.ground ? *c.ground : none), c.reaches) << c.name;
  }
}

}  // namespace
}  // namespace tc
