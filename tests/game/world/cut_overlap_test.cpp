// Whether a cut takes anything: the exact test that lets the grid skip a block before any polygon
// work, checked on hand-made cases and against the polygon library on a dug-out block.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/random.h"
#include "game/world/circle_shape.h"
#include "game/world/polygon_clip.h"

namespace tc {
namespace {

// Counter-clockwise squares from (x0, y0) to (x1, y1), in grid units and in integer units.
IntPolygon Square(float x0, float y0, float x1, float y1) {
  return {VectorEx::ToIntPoint({x0, y0}), VectorEx::ToIntPoint({x1, y0}), VectorEx::ToIntPoint({x1, y1}),
          VectorEx::ToIntPoint({x0, y1})};
}

IntPolygon UnitsSquare(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
  return {IntPoint(x0, y0), IntPoint(x1, y0), IntPoint(x1, y1), IntPoint(x0, y1)};
}

IntPolygon Reversed(IntPolygon polygon) { return IntPolygon(polygon.rbegin(), polygon.rend()); }

double NetArea(const IntPolygons& polygons) {
  double sum = 0;
  for (const IntPolygon& polygon : polygons) sum += PolygonClip::SignedArea(polygon);
  return std::abs(sum);
}

IntPolygon Circle(Vec2 center, float radius, int segments = 16) {
  IntPolygon vertices;
  CircleShape::BuildVertices(center, radius, segments, vertices);
  return vertices;
}

TEST(CutOverlap, ACutOverlapsGroundItTakesFromAndNoOther) {
  const IntPolygons block = {Square(0, 0, 1, 1)};
  // A block with a hole from 0.2 to 0.8, wound the other way.
  const IntPolygons ring = {Square(0, 0, 1, 1), Reversed(Square(0.2f, 0.2f, 0.8f, 0.8f))};
  const IntPolygons none;
  struct Case {
    const char* name;
    IntPolygon clip;
    const IntPolygons& ground;
    bool overlaps;
  };
  const Case cases[] = {
      {"far away", Circle({3, 3}, 0.6f), block, false},
      {"just short of an edge", Circle({1.7f, 0.5f}, 0.6f), block, false},
      {"across an edge", Circle({1.5f, 0.5f}, 0.6f), block, true},
      {"wholly inside the ground", Circle({0.5f, 0.5f}, 0.2f), block, true},
      {"the whole block inside it", Circle({0.5f, 0.5f}, 2), block, true},
      {"wholly inside the hole", Circle({0.5f, 0.5f}, 0.2f), ring, false},
      {"from the hole into the ground", Circle({0.5f, 0.5f}, 0.35f), ring, true},
      {"no ground left", Circle({0.5f, 0.5f}, 0.6f), none, false},
      {"a square on the block's side", Square(1, 0, 2, 1), block, false},
      {"a square a unit over the side, as the library rounds", UnitsSquare(99999, 0, 200000, 100000), block, false},
      {"a square two units over the side", UnitsSquare(99998, 0, 200000, 100000), block, true},
      {"the same square wound the other way", Reversed(UnitsSquare(99998, 0, 200000, 100000)), block, true},
      {"a square on the block's corner", Square(1, 1, 2, 2), block, false},
      {"a flat polygon", {IntPoint(0, 0), IntPoint(50000, 50000), IntPoint(100000, 100000)}, block, false},
  };
  for (const Case& c : cases) EXPECT_EQ(PolygonClip::ConvexOverlaps(c.clip, c.ground), c.overlaps) << c.name;
}

TEST(CutOverlap, ACutThatOverlapsNothingTakesNothing) {
  // A block dug by a wandering circle, as a digger does: each step, the test must never say
  // "nothing" where the library takes ground, and a circle standing where it has just cut must
  // find nothing left.
  Random random(7);
  IntPolygons ground = {Square(0, 0, 2, 2)};
  IntPolygons result;
  Vec2 center(-0.5f, 1);
  int overlapping = 0, standingStill = 0, standingTakesNothing = 0;
  for (int step = 0; step < 400; ++step) {
    center += Vec2(random.Range(-0.06f, 0.1f), random.Range(-0.08f, 0.08f));
    if (center.x > 2.5f) center = Vec2(-0.5f, random.Range(0.0f, 2.0f));
    IntPolygon clip = Circle(center, 0.55f);
    bool overlaps = PolygonClip::ConvexOverlaps(clip, ground);
    PolygonClip::Difference(ground, clip, result);
    double taken = NetArea(ground) - NetArea(result);
    if (!overlaps) {
      EXPECT_LT(std::abs(taken), 0.5) << "step " << step;
    }
    overlapping += overlaps;
    ground = result;
    ++standingStill;
    standingTakesNothing += !PolygonClip::ConvexOverlaps(clip, ground);
  }
  EXPECT_GT(overlapping, 100);
  EXPECT_EQ(standingTakesNothing, standingStill);
}

}  // namespace
}  // namespace tc
