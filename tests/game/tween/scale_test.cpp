// Scale tweens: the plain ones on the schema, and the pops with their two halves.
#include <functional>

#include "tween_fixture.h"

namespace tc {
namespace {

using Scale = TweenFixture;

TEST_F(Scale, PlainScalesFollowTheSchema) {
  struct Case {
    const char* name;
    std::function<Routine(Node&)> make;
    Vec3 from;
    float delay;
    bool upToOne;
  };
  const Vec3 to(3, 2, 1);
  const Case cases[] = {
      {"LocalScale", [&](Node& n) { return VexaLibrary::LocalScale(n, to, kTime); }, Vec3(1), 0, false},
      {"LocalScaleWithDelay", [&](Node& n) { return VexaLibrary::LocalScaleWithDelay(0.25f, n, to, kTime); }, Vec3(1),
       0.25f, false},
      // Interpolates from the given scale without setting it first.
      {"ScaleFromToByTime", [&](Node& n) { return VexaLibrary::ScaleFromToByTime(n, Vec3(0), to, kTime); }, Vec3(0), 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& node = NewObject("Pickup").GetNode();
    RoutineHandle handle = Start(c.make(node));
    if (c.delay > 0) {
      Step(15);
      EXPECT_EQ(node.LocalScale(), Vec3(1));
      Step();
    }
    ExpectNear(node.LocalScale(), c.from + (to - c.from) / float(kSteps));
    Step(kSteps - 1);
    EXPECT_EQ(node.LocalScale(), to);
    node.SetLocalScale(Vec3(9));
    Step();
    EXPECT_EQ(handle.IsRunning(), c.upToOne);
    EXPECT_EQ(node.LocalScale(), c.upToOne ? to : Vec3(9));
    Step();
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Scale, WithDelayEndsAtOnceWhenTheNodeIsGoneAfterTheWait) {
  GameObject& object = NewObject("Tool");
  RoutineHandle handle = Start(VexaLibrary::LocalScaleWithDelay(0.25f, object.GetNode(), Vec3(2), kTime));
  Destroy(object);
  Step(17);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Scale, PopsGrowByATenthAndSettleInTwoHalves) {
  struct Case {
    const char* name;
    std::function<Routine(Node&)> make;
    Vec3 start;
    // The scale at the end of the first half (its 16th step) and at the end.
    Vec3 peak;
    Vec3 end;
    // The first half's first write.
    Vec3 firstWrite;
  };
  const Case cases[] = {
      {"PopScale around the current scale", [](Node& n) { return VexaLibrary::PopScale(n, kTime, false); }, Vec3(2),
       Vec3(2.2f), Vec3(2), Vec3(2 + 0.2f / 16)},
      {"PopScale around one", [](Node& n) { return VexaLibrary::PopScale(n, kTime, true); }, Vec3(2), Vec3(1.1f),
       Vec3(1), Vec3(1 + 0.1f / 16)},
      {"PopScaleToZero", [](Node& n) { return VexaLibrary::PopScaleToZero(n, kTime); }, Vec3(2), Vec3(2.2f), Vec3(0),
       Vec3(2 + 0.2f / 16)},
      {"PopScaleFromZero", [](Node& n) { return VexaLibrary::PopScaleFromZero(n, kTime); }, Vec3(2), Vec3(2.2f),
       Vec3(2), Vec3(2.2f / 16)},
      // Squared length 0.0075 is no size: it pops to 1.1 and settles at 1.
      {"PopScaleFromZero from nearly nothing", [](Node& n) { return VexaLibrary::PopScaleFromZero(n, kTime); },
       Vec3(0.05f), Vec3(1.1f), Vec3(1), Vec3(1.1f / 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node& node = NewObject("Badge").GetNode();
    node.SetLocalScale(c.start);
    RoutineHandle handle = Start(c.make(node));
    ExpectNear(node.LocalScale(), c.firstWrite);
    Step(15);
    ExpectNear(node.LocalScale(), c.peak);
    // The second half starts in the next step and writes at once, 1/16 of the way back.
    Step();
    ExpectNear(node.LocalScale(), c.peak + (c.end - c.peak) / 16.0f);
    Step(15);
    EXPECT_EQ(node.LocalScale(), c.end);
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(node.LocalScale(), c.end);
  }
}

TEST_F(Scale, TheSecondHalfStartsFromTheScaleReadWhenTheFirstEnds) {
  Node& node = NewObject("Pickup").GetNode();
  node.SetLocalScale(Vec3(1));
  Start(VexaLibrary::PopScaleToZero(node, kTime));
  Step(15);
  // Someone else changes the scale just as the first half ends.
  node.SetLocalScale(Vec3(4));
  Step();
  ExpectNear(node.LocalScale(), Vec3(4 - 4.0f / 16));
}

}  // namespace
}  // namespace tc
