// The overlap and push-out tests between placed shapes, each pair of kinds near and far, and which
// shapes a straight line passes through.
#include <gtest/gtest.h>

#include "engine/physics/world_shape.h"

namespace tc {
namespace {

// Gives walls the height range 0 to 2 unless a case asks for another.
WorldShape Walls(std::vector<WallSegment> segments, float low = 0, float high = 2) {
  return WorldShape::Walls(std::move(segments), low, high);
}

struct OverlapCase {
  const char* name;
  WorldShape a;
  WorldShape b;
  bool overlap;
};

TEST(WorldShape, OverlapsBetweenEveryPairOfKinds) {
  const WallSegment wallAlongZ{{2, -5}, {2, 5}};
  // In the row of thin turned boxes, each reaches (1 + 0.1) * 0.707, about 0.78, along x and z, so
  // bounds 1.2 apart overlap. The boxes are 1.7 apart across their thin sides, which reach only
  // 0.1 each, so they must be told apart by their own axes. In the closed chain's row the walls
  // are lines and not a filled area, so a sphere in the middle touches nothing.
  const OverlapCase cases[] = {
      {"spheres apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.1f, 0, 0}, 1), false},
      {"spheres touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
      // Diagonal distance counts, not each axis alone.
      {"spheres apart on a diagonal", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({1.5f, 1.5f, 0}, 1), false},
      {"capsule reaches a sphere above its axis", WorldShape::Capsule({0, 0}, 0, 4, 0.5f),
       WorldShape::Sphere({0, 4.9f, 0}, 0.5f), true},
      {"capsule below a sphere", WorldShape::Capsule({0, 0}, 0, 4, 0.5f), WorldShape::Sphere({0, 5.1f, 0}, 0.5f),
       false},
      {"sphere at a box corner, outside", WorldShape::Sphere({1.8f, 0, 1.8f}, 1),
       WorldShape::Box({0, 0, 0}, {1, 1, 1}, 0), false},
      {"sphere at a box face", WorldShape::Sphere({1.9f, 0, 0}, 1), WorldShape::Box({0, 0, 0}, {1, 1, 1}, 0), true},
      // A box turned 45 degrees reaches √2 along x.
      {"sphere near a turned box", WorldShape::Sphere({2.3f, 0, 0}, 1), WorldShape::Box({0, 0, 0}, {1, 1, 1}, 45),
       true},
      {"sphere over a box", WorldShape::Sphere({0, 2.5f, 0}, 1), WorldShape::Box({0, 0, 0}, {1, 1, 1}, 0), false},
      {"boxes apart", WorldShape::Box({0, 0, 0}, {1, 1, 1}, 0), WorldShape::Box({2.2f, 0, 0}, {1, 1, 1}, 0), false},
      {"turned box reaches another", WorldShape::Box({0, 0, 0}, {1, 1, 1}, 45),
       WorldShape::Box({2.2f, 0, 0}, {1, 1, 1}, 0), true},
      // The bounds overlap but the turned boxes do not.
      {"turned boxes clear on a diagonal", WorldShape::Box({0, 0, 0}, {1, 1, 0.1f}, 45),
       WorldShape::Box({1.2f, 0, 1.2f}, {1, 1, 0.1f}, 45), false},
      {"sphere touching a wall", WorldShape::Sphere({1.5f, 1, 0}, 0.6f), Walls({wallAlongZ}), true},
      {"sphere short of a wall", WorldShape::Sphere({1.3f, 1, 0}, 0.6f), Walls({wallAlongZ}), false},
      {"sphere above a wall", WorldShape::Sphere({2, 3, 0}, 0.6f), Walls({wallAlongZ}), false},
      {"sphere inside a closed chain, clear of it", WorldShape::Sphere({0, 1, 0}, 0.5f),
       Walls({{{-2, -2}, {2, -2}}, {{2, -2}, {2, 2}}, {{2, 2}, {-2, 2}}, {{-2, 2}, {-2, -2}}}), false},
      {"box across a wall", WorldShape::Box({2, 1, 0}, {0.5f, 0.5f, 0.5f}, 30), Walls({wallAlongZ}), true},
      {"box beside a wall", WorldShape::Box({1, 1, 0}, {0.5f, 0.5f, 0.5f}, 0), Walls({wallAlongZ}), false},
      {"crossing walls", Walls({{{0, 0}, {4, 0}}}), Walls({wallAlongZ}), true},
      {"parallel walls", Walls({{{0, -5}, {0, 5}}}), Walls({wallAlongZ}), false},
  };
  for (const OverlapCase& c : cases) {
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
    // The answer may not depend on which shape comes first, though the two can be of different
    // kinds.
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
  }
}

struct LineCase {
  const char* name;
  WorldShape shape;
  Vec3 from;
  Vec3 to;
  bool crosses;
};

// Heights count: a line may pass over a wall or a sunk leaf, and only the part at the shape's
// height is looked at on the ground plane.
TEST(WorldShape, ALineCrossesTheShapesItPassesThroughAtTheirHeight) {
  const WorldShape wall = Walls({{{2, -5}, {2, 5}}});
  const WorldShape block = WorldShape::Box({0, 1, 0}, {1, 1, 1}, 0);
  // Height is judged where the line meets the wall at x = 2. From height 5 down to 0 over 4 units
  // it is still at 2.5 there, above the wall's top of 2; from 3 down to 0 over 3 units it is at 1
  // and hits.
  const LineCase cases[] = {
      {"through a wall", wall, {0, 1, 0}, {4, 1, 0}, true},
      {"short of a wall", wall, {0, 1, 0}, {1.9f, 1, 0}, false},
      {"over a wall", wall, {0, 3, 0}, {4, 2.5f, 0}, false},
      // Down past the top on the far side: the line is above the wall where it crosses it.
      {"over a wall, coming down beyond it", wall, {0, 5, 0}, {4, 0, 0}, false},
      {"down into a wall's height where it crosses", wall, {0, 3, 0}, {3, 0, 0}, true},
      {"through a box", block, {-3, 1, 0}, {3, 1, 0}, true},
      {"beside a box", block, {-3, 1, 1.5f}, {3, 1, 1.5f}, false},
      {"through a turned box's corner", WorldShape::Box({0, 1, 0}, {1, 1, 1}, 45), {-3, 1, 1.3f}, {3, 1, 1.3f}, true},
      {"under a lifted box", WorldShape::Box({0, 5, 0}, {1, 1, 1}, 0), {-3, 1, 0}, {3, 1, 0}, false},
      {"through the side of a sphere", WorldShape::Sphere({0, 1, 0.8f}, 1), {-3, 1, 0}, {3, 1, 0}, true},
      {"clear of a sphere", WorldShape::Sphere({0, 1, 0.8f}, 1), {-3, 1, -0.5f}, {3, 1, -0.5f}, false},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(LineCrosses(c.shape, c.from, c.to), c.crosses) << c.name;
    // Direction must not matter, so a line that comes down over a wall is also tried going up.
    EXPECT_EQ(LineCrosses(c.shape, c.to, c.from), c.crosses) << c.name << " (reversed)";
  }
}

// A round body, the solid it may be stuck in, and the move expected to free it. The push is
// compared only when pushed is true, so the other rows leave it empty.
struct PushCase {
  const char* name;
  WorldShape round;
  WorldShape solid;
  // Whether the body may be lifted onto the solid; if not, the push has to be sideways or there is
  // none.
  bool mayRise;
  bool pushed;
  Vec3 push;
};

// Unlike the overlap test, bare contact in height does not count here: a box whose top is level
// with the feet pushes nothing.
TEST(WorldShape, PushOutTakesTheShortestWayAndHeightCounts) {
  // Spans y = 0 to 2, just like the upright capsules, whose axis from 0.5 to 1.5 is lengthened by
  // the radius 0.5 at both ends.
  const WorldShape box = WorldShape::Box({0, 1, 0}, {1, 1, 1}, 0);
  const WorldShape wall = WorldShape::Walls({{{2, -5}, {2, 5}}}, 0, 2);
  // A floor slab with its top at y = 0, and a body whose feet sank 0.05 into it.
  const WorldShape floor = WorldShape::Box({0, -0.5f, 0}, {10, 0.5f, 10}, 0);
  const WorldShape sunkFeet = WorldShape::Capsule({0.5f, 0}, 0.45f, 1.45f, 0.5f);
  // A push is the radius less the distance to the surface: 0.5 - 0.3 = 0.2 from the box face and
  // 0.5 - 0.2 = 0.3 from the wall. With the centre inside the box the way to the face is added
  // instead: 0.2 + 0.5 = 0.7.
  const PushCase cases[] = {
      {"from a box face", WorldShape::Capsule({1.3f, 0}, 0.5f, 1.5f, 0.5f), box, false, true, {0.2f, 0, 0}},
      {"centre inside a box, near its +z face",
       WorldShape::Capsule({0, 0.8f}, 0.5f, 1.5f, 0.5f),
       box,
       false,
       true,
       {0, 0, 0.7f}},
      {"clear of a box", WorldShape::Capsule({1.6f, 0}, 0.5f, 1.5f, 0.5f), box, false, false, {}},
      {"a box sunk below the body",
       WorldShape::Capsule({1.3f, 0}, 0.5f, 1.5f, 0.5f),
       WorldShape::Box({0, -4, 0}, {1, 1, 1}, 0),
       false,
       false,
       {}},
      // A leaf whose top is level with the body's feet does not block.
      {"a box level with the feet",
       WorldShape::Capsule({1.3f, 0}, 0.5f, 1.5f, 0.5f),
       WorldShape::Box({0, -1, 0}, {1, 1, 1}, 0),
       false,
       false,
       {}},
      {"from a sphere",
       WorldShape::Capsule({1.5f, 0}, 0.5f, 1.5f, 0.5f),
       WorldShape::Sphere({0, 1, 0}, 1.5f),
       false,
       true,
       {0.5f, 0, 0}},
      {"from a wall", WorldShape::Capsule({1.8f, 0}, 0.5f, 1.5f, 0.5f), wall, true, true, {-0.3f, 0, 0}},
      {"under a wall's bottom",
       WorldShape::Capsule({1.8f, 0}, 0.5f, 1.5f, 0.5f),
       WorldShape::Walls({{{2, -5}, {2, 5}}}, 3, 5),
       false,
       false,
       {}},
      {"up onto a floor", sunkFeet, floor, true, true, {0, 0.05f, 0}},
      {"a body that may not rise is not thrown off its floor", sunkFeet, floor, false, false, {}},
      {"a body that may not rise leaves a knee-high box sideways",
       sunkFeet,
       WorldShape::Box({0, 0, 0.5f}, {10, 0.5f, 0.3f}, 0),
       false,
       true,
       {0, 0, -0.3f}},
      // Rising 1.5 onto the box is longer than stepping 0.2 aside.
      {"a tall box is left sideways even when rising is allowed",
       WorldShape::Capsule({1.3f, 0}, 0.5f, 1.5f, 0.5f),
       box,
       true,
       true,
       {0.2f, 0, 0}},
  };
  for (const PushCase& c : cases) {
    Vec3 push(0);
    EXPECT_EQ(PushOutOf(c.round, c.solid, c.mayRise, push), c.pushed) << c.name;
    if (!c.pushed) continue;
    EXPECT_NEAR(push.x, c.push.x, 1e-4f) << c.name;
    EXPECT_NEAR(push.y, c.push.y, 1e-4f) << c.name;
    EXPECT_NEAR(push.z, c.push.z, 1e-4f) << c.name;
  }
}

// The centre is 0.2 from each of two walls that meet at (2, 2), and needs 0.5. Leaving one wall
// moves it along one axis only and leaves it stuck in the other, so the push has to combine both.
TEST(WorldShape, PushOutOfACornerClearsBothWalls) {
  WorldShape corner = WorldShape::Walls({{{-5, 2}, {2, 2}}, {{2, 2}, {2, -5}}}, 0, 2);
  WorldShape round = WorldShape::Capsule({1.8f, 1.8f}, 0.5f, 1.5f, 0.5f);
  Vec3 push(0);
  ASSERT_TRUE(PushOutOf(round, corner, true, push));
  // The centre lies on the ground plane, so its second coordinate is the world's z.
  round.centre += Vec2(push.x, push.z);
  // The bounds are stored apart from the centre and have to be brought up to date after it is
  // moved by hand.
  round.UpdateBounds();
  EXPECT_LE(round.centre.x, 1.5f + 1e-4f);
  EXPECT_LE(round.centre.y, 1.5f + 1e-4f);
}

}  // namespace
}  // namespace tc
