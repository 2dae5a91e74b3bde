// Movement tweens: the common schema on every plain mover, and the members with phases, arcs,
// moving goals and physics.
#include <functional>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "tween_fixture.h"

namespace tc {
namespace {

enum class Space { Local, World };

struct MoveCase {
  const char* name;
  std::function<Routine(Node&, Vec3 to)> make;
  Space space;
  Curve curve;
  float delay;
  // The end action sets the end value once more in the finishing step.
  bool setsEnd = false;
};

const MoveCase kMoveCases[] = {
    {"LocalLinearMovement with accuracy",
     [](Node& n, Vec3 to) { return VexaLibrary::LocalLinearMovement(n, to, kTime, 123.0f); }, Space::Local,
     Curve::Linear, 0, true},
    {"LocalLinearMovement", [](Node& n, Vec3 to) { return VexaLibrary::LocalLinearMovement(n, to, kTime); },
     Space::Local, Curve::Linear, 0},
    {"LinearMovementWithDelay",
     [](Node& n, Vec3 to) { return VexaLibrary::LinearMovementWithDelay(n, to, kTime, 0.25f); }, Space::World,
     Curve::Linear, 0.25f, true},
    {"LocalLinearMovementWithDelay",
     [](Node& n, Vec3 to) { return VexaLibrary::LocalLinearMovementWithDelay(n, to, kTime, 0.25f); }, Space::Local,
     Curve::Linear, 0.25f},
    {"SmoothMovement", [](Node& n, Vec3 to) { return VexaLibrary::SmoothMovement(n, to, kTime); }, Space::World,
     Curve::Smooth, 0},
    {"LocalSmoothMovement", [](Node& n, Vec3 to) { return VexaLibrary::LocalSmoothMovement(n, to, kTime); },
     Space::Local, Curve::Smooth, 0},
    {"LocalSmoothMovementWithDelay",
     [](Node& n, Vec3 to) { return VexaLibrary::LocalSmoothMovementWithDelay(0.25f, n, to, kTime); }, Space::Local,
     Curve::Smooth, 0.25f},
};

class Movement : public TweenFixture {
 protected:
  // A node under a parent placed away from the origin, so local and world positions differ.
  Node& MovedNode() {
    GameObject& parent = NewObject("Parent");
    parent.GetNode().SetPosition({10, 0, 0});
    GameObject& child = NewObject("Child", &parent.GetNode());
    child.GetNode().SetLocalPosition({0, 1, 0});
    return child.GetNode();
  }
  static Vec3 Read(const Node& node, Space space) {
    return space == Space::Local ? node.LocalPosition() : node.Position();
  }
};

TEST_F(Movement, EveryPlainMoverFollowsTheSchema) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.name);
    Node& node = MovedNode();
    Vec3 from = Read(node, c.space);
    Vec3 to = from + Vec3(32, -64, 16);
    RoutineHandle handle = Start(c.make(node, to));
    if (c.delay > 0) {
      // Nothing moves during the delay, counted in game time: 16 frames of 1/64 s.
      ExpectNear(Read(node, c.space), from);
      Step(15);
      ExpectNear(Read(node, c.space), from);
      // The start value is read when the delay ends, not at the call.
      node.SetLocalPosition(node.LocalPosition() + Vec3(0, 0, 8));
      from = Read(node, c.space);
      Step();
    }
    // The first write is one frame's worth along, in the step that starts the move.
    ExpectNear(Read(node, c.space), Interpolate(c.curve, from, to, 1.0f / kSteps));
    Step(kSteps / 2 - 1);
    ExpectNear(Read(node, c.space), Interpolate(c.curve, from, to, 0.5f));
    Step(kSteps / 2);
    EXPECT_EQ(Read(node, c.space), to);
    EXPECT_TRUE(handle.IsRunning());
    // One frame after the end value it finishes, writing again only through an end action.
    node.SetLocalPosition({7, 7, 7});
    Step();
    EXPECT_FALSE(handle.IsRunning());
    if (c.setsEnd) {
      EXPECT_EQ(Read(node, c.space), to);
    } else {
      EXPECT_EQ(node.LocalPosition(), Vec3(7, 7, 7));
    }
  }
}

TEST_F(Movement, TimeScaleZeroHoldsAndADestroyedNodeEndsTheMove) {
  for (const MoveCase& c : kMoveCases) {
    SCOPED_TRACE(c.name);
    GetEngine().SetTimeScale(1);
    Node& node = MovedNode();
    RoutineHandle handle = Start(c.make(node, Read(node, c.space) + Vec3(10, 0, 0)));
    Step(20);
    Vec3 held = Read(node, c.space);
    GetEngine().SetTimeScale(0);
    Step(100);
    EXPECT_EQ(Read(node, c.space), held);
    EXPECT_TRUE(handle.IsRunning());
    GetEngine().SetTimeScale(1);
    Destroy(node.GetGameObject());
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Movement, AMoveToWhereItAlreadyIsStillRunsItsTime) {
  Node& node = MovedNode();
  RoutineHandle handle = Start(VexaLibrary::LocalSmoothMovement(node, node.LocalPosition(), kTime));
  Step(kSteps - 1);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Movement, NoDurationJumpsToTheEndInTheFirstStep) {
  Node& node = MovedNode();
  RoutineHandle handle = Start(VexaLibrary::LocalSmoothMovement(node, {4, 5, 6}, 0));
  EXPECT_EQ(node.LocalPosition(), Vec3(4, 5, 6));
  Step();
  EXPECT_FALSE(handle.IsRunning());
  Node& orbiting = MovedNode();
  Start(VexaLibrary::RotateAroundObject(orbiting, node, 0));
  Step(2);
  EXPECT_FALSE(std::isnan(orbiting.Position().x));
}

TEST_F(Movement, WithDelayEndsAtOnceWhenTheNodeIsGoneAfterTheWait) {
  Node& node = MovedNode();
  RoutineHandle handle = Start(VexaLibrary::LocalLinearMovementWithDelay(node, Vec3(5), kTime, 0.25f));
  Destroy(node.GetGameObject());
  Step(17);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Movement, PopingOvershootsByOnePercentAndSettles) {
  Node& node = NewObject("Panel").GetNode();
  RoutineHandle handle = Start(VexaLibrary::LocalSmoothMovementPoping(node, {100, 0, 0}, kTime));
  // Phase 1 takes 0.4 s: 2.5/64 a step, past 1 on the 26th step, at the overshoot x = 101.
  Step(25);
  EXPECT_EQ(node.LocalPosition().x, 101);
  // The 27th step starts phase 2 (0.1 s, 10/64 a step) from there and writes at once.
  Step();
  EXPECT_NEAR(node.LocalPosition().x, Interpolate(Curve::Smooth, 101.0f, 100.0f, 10.0f / 64), 1e-4);
  Step(6);
  EXPECT_EQ(node.LocalPosition().x, 100);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Movement, NegativeButtonReactionShakesAndReturnsToItsBase) {
  struct Case {
    bool hasDefaultX;
    float startX;
    float baseX;
  };
  for (Case c : {Case{false, 40, 40}, Case{true, 40, 100}}) {
    Node& node = NewObject("Button").GetNode();
    node.SetLocalPosition({c.startX, 5, 0});
    RoutineHandle handle = Start(VexaLibrary::NegativeButtonReaction(node, 1.0f, c.hasDefaultX, 100));
    float lowest = node.LocalPosition().x, highest = lowest;
    int frames = 0;
    while (handle.IsRunning() && frames < 200) {
      Step();
      ++frames;
      lowest = std::min(lowest, node.LocalPosition().x);
      highest = std::max(highest, node.LocalPosition().x);
    }
    EXPECT_EQ(lowest, c.baseX - 30);
    EXPECT_EQ(highest, c.baseX + 30);
    EXPECT_EQ(node.LocalPosition(), Vec3(c.baseX, 5, 0));
    // Three legs of 0.33 s at 22 steps each (the first inside the starting call), then the
    // finishing step.
    EXPECT_EQ(frames, 66);
  }
}

TEST_F(Movement, ParabolaArcsOverTheStraightLine) {
  Node& node = NewObject("Rocket").GetNode();
  node.SetPosition({0, 0, 0});
  RoutineHandle handle = Start(VexaLibrary::ParabolaMovement(node, {32, 0, 0}, 4, kTime));
  Step(kSteps / 2 - 1);
  ExpectNear(node.Position(), {16, 4, 0});
  Step(kSteps / 2);
  ExpectNear(node.Position(), {32, 0, 0});
  Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(Parabola({0, 0, 0}, {10, 0, 10}, 2, 1.5f), Vec3(10, -6, 10));
}

TEST_F(Movement, UpdatedMovesFollowTheirGoalAndParentingEndsAtItsPlace) {
  Node& node = NewObject("Key").GetNode();
  Node& goal = NewObject("Hand").GetNode();
  goal.SetPosition({10, 0, 0});
  goal.SetEulerAngles({0, 90, 0});
  RoutineHandle follow = Start(VexaLibrary::SmoothMovementUpdated(node, goal, kTime));
  Node& crown = NewObject("Crown").GetNode();
  crown.SetEulerAngles({0, 200, 0});
  RoutineHandle parenting = Start(VexaLibrary::SmoothFollowingUpdatedWithParenting(crown, goal, kTime));
  Step(10);
  goal.SetPosition({0, 0, 20});
  Step(kSteps - 10);
  ExpectNear(node.Position(), {0, 0, 20});
  Step();
  EXPECT_FALSE(follow.IsRunning());
  EXPECT_FALSE(parenting.IsRunning());
  EXPECT_EQ(crown.Parent(), &goal);
  EXPECT_EQ(crown.LocalPosition(), Vec3(0));
  ExpectNear(crown.LocalEulerAngles(), Vec3(0));

  // A goal that goes away leaves the move heading for where it was last seen.
  Node& runner = NewObject("Runner").GetNode();
  GameObject& lost = NewObject("Lost");
  lost.GetNode().SetPosition({0, 8, 0});
  RoutineHandle orphan = Start(VexaLibrary::SmoothMovementUpdated(runner, lost.GetNode(), kTime));
  Destroy(lost);
  Step(kSteps + 1);
  EXPECT_FALSE(orphan.IsRunning());
  EXPECT_EQ(runner.Position(), Vec3(0, 8, 0));
}

TEST_F(Movement, HideDetailTakesThePieceOutOfPhysicsAfterItsDelay) {
  GameObject& detail = NewObject("Detail");
  detail.GetNode().SetPosition({1, 2, 3});
  auto& collider = detail.AddComponent<BoxCollider>();
  auto& body = detail.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  RoutineHandle handle = Start(VexaLibrary::HideDetailWithDelay(detail, -5, kTime, 0.25f));
  Step(15);
  EXPECT_TRUE(collider.Enabled());
  EXPECT_FALSE(body.IsKinematic());
  Step();
  EXPECT_FALSE(collider.Enabled());
  EXPECT_TRUE(body.IsKinematic());
  ExpectNear(detail.GetNode().Position(), {1, 2 - 5.0f / kSteps, 3});
  Step(kSteps);
  EXPECT_EQ(detail.GetNode().Position(), Vec3(1, -3, 3));
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace tc
