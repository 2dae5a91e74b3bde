// Node placement: the axis and Euler conventions, parenting, LookAt and RotateAround.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what = {}) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Two rotations are the same when they turn every axis alike (q and -q included).
void ExpectSameRotation(Quat actual, Quat expected, const std::string& what = {}) {
  ExpectNear(actual * axis::Forward, expected * axis::Forward, what + " forward");
  ExpectNear(actual * axis::Up, expected * axis::Up, what + " up");
}

TEST(NodeConventions, PositiveAnglesTurnAsTheAxesSay) {
  struct Case {
    Vec3 euler;
    Vec3 from;
    Vec3 to;
  };
  const Case cases[] = {
      {{0, 90, 0}, axis::Forward, axis::Right},  // about y: +z toward +x
      {{90, 0, 0}, axis::Up, axis::Forward},     // about x: +y toward +z
      {{0, 0, 90}, axis::Right, axis::Up},       // about z: +x toward +y
      {{0, -90, 0}, axis::Forward, -axis::Right}, {{0, 180, 0}, axis::Forward, -axis::Forward},
  };
  for (const Case& c : cases) ExpectNear(QuatFromEuler(c.euler) * c.from, c.to);
}

TEST(NodeConventions, EulerAnglesApplyZThenXThenY) {
  // z first takes +x to +y; x then takes +y to +z; y then takes +z to +x.
  ExpectNear(QuatFromEuler({90, 90, 90}) * axis::Right, axis::Right);
  Quat composed = AngleAxis(30, axis::Up) * AngleAxis(20, axis::Right) * AngleAxis(10, axis::Forward);
  ExpectSameRotation(QuatFromEuler({20, 30, 10}), composed);
}

TEST(NodeConventions, EulerAnglesReadBackInRangeAndRoundTrip) {
  struct Case {
    Vec3 set;
    Vec3 readBack;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},     {{10, 20, 30}, {10, 20, 30}},     {{-10, -20, -30}, {350, 340, 330}},
      {{0, 370, 0}, {0, 10, 0}},  {{0, -720, 0}, {0, 0, 0}},        {{45, 270, 315}, {45, 270, 315}},
      {{-45, 0, 0}, {315, 0, 0}}, {{89, 100, 200}, {89, 100, 200}},
  };
  for (const Case& c : cases) {
    Vec3 read = EulerFromQuat(QuatFromEuler(c.set));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(read[i], 0.0f);
      EXPECT_LT(read[i], 360.0f);
      // 359.99999 and 0 are the same angle.
      float difference = std::fmod(std::abs(read[i] - c.readBack[i]), 360.0f);
      EXPECT_LT(std::min(difference, 360.0f - difference), 1e-2f) << c.set[i] << " read back as " << read[i];
    }
  }
  // Straight up or down (x = ±90) still gives back the same rotation.
  for (Vec3 euler : {Vec3(90, 30, 40), Vec3(-90, 10, 70), Vec3(270, 0, 15)}) {
    Vec3 read = EulerFromQuat(QuatFromEuler(euler));
    ExpectSameRotation(QuatFromEuler(read), QuatFromEuler(euler), "gimbal case");
  }
}

class NodeFixture : public testing::Test {
 protected:
  Node& NewNode(const char* name, Node* parent = nullptr) {
    return _runner.GetEngine().CreateObject(name, parent).GetNode();
  }
  HeadlessRunner _runner;
};

TEST_F(NodeFixture, SetParentKeepsWorldPlacementOrLocalValuesAsAsked) {
  Node& parent = NewNode("Parent");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});

  Node& kept = NewNode("Kept");
  kept.SetPosition({10, 0, 4});
  kept.SetEulerAngles({0, 90, 0});
  kept.SetParent(&parent, true);
  ExpectNear(kept.Position(), {10, 0, 4});
  ExpectNear(kept.EulerAngles(), {0, 90, 0});
  ExpectNear(kept.LossyScale(), {1, 1, 1});
  // The parent's +z is world +x, and it doubles lengths: 4 world units along +z is -2 along local x.
  ExpectNear(kept.LocalPosition(), {-2, 0, 0});
  ExpectNear(kept.LocalEulerAngles(), {0, 0, 0});

  Node& local = NewNode("Local");
  local.SetPosition({1, 0, 0});
  local.SetParent(&parent, false);
  ExpectNear(local.LocalPosition(), {1, 0, 0});
  ExpectNear(local.Position(), {10, 0, -2});

  // Moving the parent moves both children; unparenting with keepWorld leaves them in place.
  parent.Translate({0, 5, 0});
  ExpectNear(kept.Position(), {10, 5, 4});
  kept.SetParent(nullptr, true);
  ExpectNear(kept.Position(), {10, 5, 4});
  ExpectNear(kept.LocalScale(), {1, 1, 1});

  // A node cannot become its own ancestor.
  parent.SetParent(&local, true);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(local.Parent(), &parent);
}

TEST_F(NodeFixture, LookAtPointsForwardAtTheTargetWithUpKept) {
  Node& node = NewNode("Eye");
  node.SetPosition({1, 1, 1});
  struct Case {
    Vec3 target;
    Vec3 forward;
  };
  const Case cases[] = {
      {{1, 1, 5}, {0, 0, 1}}, {{5, 1, 1}, {1, 0, 0}}, {{-3, 1, 1}, {-1, 0, 0}}, {{1, 1, -2}, {0, 0, -1}}};
  for (const Case& c : cases) {
    node.LookAt(c.target);
    ExpectNear(node.Forward(), c.forward, "forward");
    ExpectNear(node.Up(), {0, 1, 0}, "up");
  }
  node.LookAt(Vec3(1, 11, 11));
  ExpectNear(node.Forward(), glm::normalize(Vec3(0, 1, 1)));
  EXPECT_NEAR(node.EulerAngles().x, 315, 1e-3f) << "looking up is a negative turn about x";
  // Straight up and at itself: defined results, no NaN.
  node.LookAt(Vec3(1, 9, 1));
  ExpectNear(node.Forward(), {0, 1, 0});
  node.LookAt(node.Position());
  ExpectNear(node.Forward(), {0, 1, 0});
}

TEST_F(NodeFixture, RotateAroundOrbitsAndTurnsTheNode) {
  Node& node = NewNode("Moon");
  node.SetPosition({2, 0, 0});
  node.RotateAround({1, 0, 0}, axis::Up, 90);
  ExpectNear(node.Position(), {1, 0, -1});
  ExpectNear(node.EulerAngles(), {0, 90, 0});
  node.RotateAround({1, 0, 0}, axis::Up, -90);
  ExpectNear(node.Position(), {2, 0, 0});
  ExpectNear(node.Forward(), axis::Forward);
}

TEST_F(NodeFixture, VersionRisesForChildrenWhenAParentMoves) {
  Node& parent = NewNode("P");
  Node& child = NewNode("C", &parent);
  unsigned before = child.Version();
  parent.SetLocalPosition({1, 0, 0});
  EXPECT_GT(child.Version(), before);
  ExpectNear(child.Position(), {1, 0, 0});
  EXPECT_EQ(parent.Find("C"), &child);
}

// Hears the moves a node reports.
struct MoveTally : Node::MoveListener {
  int heard = 0;
  void NodeMoved(Node&) override { ++heard; }
};

TEST_F(NodeFixture, AMoveIsReportedOnceUntilRearmedAndAStillSetIsNoMove) {
  Node& parent = NewNode("P");
  Node& child = NewNode("C", &parent);
  MoveTally tally;
  child.SetMoveListener(&tally);
  // Through its parent, twice: one report until the listener asks again.
  parent.SetLocalPosition({1, 0, 0});
  parent.SetLocalPosition({2, 0, 0});
  EXPECT_EQ(tally.heard, 1);
  child.RearmMoveListener();
  // Set to what it already has: nothing moved, nothing to tell, no new version.
  unsigned version = child.Version();
  child.SetLocalPosition(child.LocalPosition());
  child.SetLocalRotation(child.LocalRotation());
  child.SetLocalScale(child.LocalScale());
  EXPECT_EQ(tally.heard, 1);
  EXPECT_EQ(child.Version(), version);
  child.SetLocalScale({2, 2, 2});
  EXPECT_EQ(tally.heard, 2);
  EXPECT_GT(child.Version(), version);
  child.SetMoveListener(nullptr);
  child.SetLocalScale({3, 3, 3});
  EXPECT_EQ(tally.heard, 2);
}

TEST_F(NodeFixture, MovesMarkedOnceStillReachEveryNodeLookedAtSince) {
  // A character: root, body, arm, tool, each moved in a frame before anyone looks.
  Node& root = NewNode("Root");
  Node& body = NewNode("Body", &root);
  Node& arm = NewNode("Arm", &body);
  Node& tool = NewNode("Tool", &arm);
  Node* chain[] = {&root, &body, &arm, &tool};
  MoveTally toolMoves;
  tool.SetMoveListener(&toolMoves);
  // Which node moves in each step, and whether the nodes are looked at after it.
  struct Step {
    int moved;
    bool looked;
  };
  const Step steps[] = {{0, false}, {1, false}, {0, true}, {2, true}, {0, true}, {1, true}, {0, false}, {0, true}};
  unsigned seen[4] = {};
  for (int i = 0; i < 4; ++i) seen[i] = chain[i]->Version();
  float x = 0;
  for (const Step& step : steps) {
    x += 1;
    chain[step.moved]->SetLocalPosition({x, 0, 0});
    if (!step.looked) continue;
    // Whatever was marked and skipped since, every node from the moved one down has a new version
    // for whoever looked last, and its world placement is where the moves put it.
    for (int i = step.moved; i < 4; ++i) {
      unsigned version = chain[i]->Version();
      EXPECT_NE(version, seen[i]) << chain[i]->GetGameObject().Name();
      seen[i] = version;
    }
    Vec3 expected(root.LocalPosition().x + body.LocalPosition().x + arm.LocalPosition().x, 0, 0);
    ExpectNear(tool.Position(), expected);
    tool.RearmMoveListener();
  }
  // Told of the first move, and again after each rearm that a later move followed (the last
  // rearm has none after it).
  EXPECT_EQ(toolMoves.heard, 5);
}

}  // namespace
}  // namespace tc
