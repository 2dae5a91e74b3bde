// Rotation tweens: the shorter way round in local and world angles, facing, orbiting and spins.
#include <functional>

#include "tween_fixture.h"

namespace tc {
namespace {

// The same angle whatever turn it is written with.
void ExpectSameAngles(Vec3 actual, Vec3 expected) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ShortAngleDelta(actual[i], expected[i]), 0, 2e-3) << "axis " << i;
}

struct RotateCase {
  const char* name;
  std::function<Routine(Node&, Vec3 to)> make;
  bool local;
  float delay;
};

const RotateCase kRotateCases[] = {
    {"RotateEuler", [](Node& n, Vec3 to) { return VexaLibrary::RotateEuler(n, to, kTime); }, false, 0},
    {"RotateEulerDelay", [](Node& n, Vec3 to) { return VexaLibrary::RotateEulerDelay(n, to, kTime, 0.25f); }, false,
     0.25f},
    {"RotateLocalEuler", [](Node& n, Vec3 to) { return VexaLibrary::RotateLocalEuler(n, to, kTime); }, true, 0},
    {"RotateLocalEulerDelay", [](Node& n, Vec3 to) { return VexaLibrary::RotateLocalEulerDelay(n, to, kTime, 0.25f); },
     true, 0.25f},
};

using Rotation = TweenFixture;

TEST_F(Rotation, EulerTweensTakeTheShorterWayAndRunPastTheEnd) {
  for (const RotateCase& c : kRotateCases) {
    SCOPED_TRACE(c.name);
    // A turned parent makes local and world angles differ.
    GameObject& parent = NewObject("Parent");
    parent.GetNode().SetEulerAngles({0, 90, 0});
    Node& node = NewObject("Door", &parent.GetNode()).GetNode();
    auto read = [&] { return c.local ? node.LocalEulerAngles() : node.EulerAngles(); };
    auto write = [&](Vec3 angles) { c.local ? node.SetLocalEulerAngles(angles) : node.SetEulerAngles(angles); };
    write({0, 350, 0});
    RoutineHandle handle = Start(c.make(node, {0, 10, 0}));
    if (c.delay > 0) {
      Step(15);
      ExpectSameAngles(read(), {0, 350, 0});
      Step();
    }
    // 20 degrees the short way through 0, not 340 the long way.
    ExpectSameAngles(read(), {0, 350 + 20.0f / kSteps, 0});
    Step(kSteps / 2 - 1);
    ExpectSameAngles(read(), {0, 0, 0});
    Step(kSteps / 2);
    ExpectSameAngles(read(), {0, 10, 0});
    // The run test is f <= 1: one more step writes the end again, the next finishes.
    write({0, 90, 0});
    Step();
    EXPECT_TRUE(handle.IsRunning());
    ExpectSameAngles(read(), {0, 10, 0});
    Step();
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Rotation, DestroyedNodeEndsTheTurn) {
  for (const RotateCase& c : kRotateCases) {
    SCOPED_TRACE(c.name);
    GameObject& object = NewObject("Door");
    RoutineHandle handle = Start(c.make(object.GetNode(), {0, 90, 0}));
    Step(20);
    Destroy(object);
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Rotation, LookAtCameraKeepsFacingAMovingTarget) {
  Node& badge = NewObject("Badge").GetNode();
  GameObject& camera = NewObject("Camera");
  camera.GetNode().SetPosition({0, 0, 10});
  RoutineHandle handle = Start(VexaLibrary::LookAtCamera(badge, camera.GetNode(), kTime));
  ExpectNear(badge.Forward(), {0, 0, 1});
  camera.GetNode().SetPosition({10, 0, 0});
  Step();
  ExpectNear(badge.Forward(), {1, 0, 0});
  // f <= 1: 33 steps in all, then the finish.
  Step(kSteps - 1);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
  // A target that goes away ends it.
  RoutineHandle second = Start(VexaLibrary::LookAtCamera(badge, camera.GetNode(), kTime));
  Destroy(camera);
  Step(2);
  EXPECT_FALSE(second.IsRunning());
}

TEST_F(Rotation, RotateAroundObjectOrbitsALittleMoreThanHalfATurn) {
  Node& camera = NewObject("Camera").GetNode();
  Node& centre = NewObject("Player").GetNode();
  centre.SetPosition({5, 0, 5});
  camera.SetPosition({5, 3, 0});
  RoutineHandle handle = Start(VexaLibrary::RotateAroundObject(camera, centre, kTime));
  // The turn is positive about up (+z towards +x), so from behind the centre (-z) it swings to -x.
  EXPECT_LT(camera.Position().x, 5);
  while (handle.IsRunning()) Step();
  // 33 steps of 1/64 s over 0.5 s, 180 degrees per 0.5 s: 185.625 degrees in all.
  float turned = 185.625f * 3.14159265f / 180.0f;
  ExpectNear(camera.Position(), {5 - 5 * std::sin(turned), 3, 5 - 5 * std::cos(turned)}, 1e-3f);
  EXPECT_NEAR(camera.EulerAngles().y, 185.625f, 1e-2);
}

TEST_F(Rotation, SpinsAddSpeedTimesFrameTimeAndLandOnTheTotalTurn) {
  struct Case {
    const char* name;
    Routine (*make)(Ref<Node>, float, float);
    int axis;
  };
  for (Case c :
       {Case{"RotateAroundY", &VexaLibrary::RotateAroundY, 1}, Case{"RotateAroundZ", &VexaLibrary::RotateAroundZ, 2}}) {
    SCOPED_TRACE(c.name);
    Node& node = NewObject("Coin").GetNode();
    Vec3 start(10, 20, 30);
    node.SetLocalEulerAngles(start);
    RoutineHandle handle = Start(c.make(node, 90, kTime));
    EXPECT_NEAR(ShortAngleDelta(start[c.axis] + 90 * kFrame, node.LocalEulerAngles()[c.axis]), 0, 1e-3);
    Step(kSteps - 1);
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_FALSE(handle.IsRunning());
    Vec3 expected = start;
    expected[c.axis] += 45;
    ExpectSameAngles(node.LocalEulerAngles(), expected);
  }
}

}  // namespace
}  // namespace tc
