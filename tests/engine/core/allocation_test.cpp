// What a game does every frame allocates nothing once warmed up: short routines started and
// finished over and over, and objects with children switched off and on.
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

class Sparkler : public Behaviour {
 public:
  // A few frames long, as a tween is; its locals make frames of a few sizes.
  Routine Flicker(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame{};
  }
  Routine FlickerWithMore(int frames) {
    double lengths[32] = {};
    for (int i = 0; i < frames; ++i) {
      lengths[i % 32] += GetEngine().GetTime().deltaTime;
      co_await NextFrame{};
    }
  }
};

TEST(EngineAllocation, RoutinesStartedEveryFrameReuseTheirFrames) {
  HeadlessRunner runner;
  auto& sparkler = runner.GetEngine().CreateObject("Sparkler").AddComponent<Sparkler>();
  auto play = [&] {
    for (int frame = 0; frame < 30; ++frame) {
      sparkler.StartRoutine(sparkler.Flicker(3));
      sparkler.StartRoutine(sparkler.FlickerWithMore(5));
      runner.Step(1);
    }
  };
  play();
  bench::AllocationCounter allocations;
  play();
  EXPECT_EQ(allocations.Counted().count, 0);
}

TEST(EngineAllocation, SwitchingAnObjectWithChildrenOffAndOnAllocatesNothing) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  GameObject& tool = engine.CreateObject("Tool");
  for (int i = 0; i < 3; ++i) {
    GameObject& part = engine.CreateObject("Part", &tool.GetNode());
    engine.CreateObject("Tip", &part.GetNode());
  }
  runner.Step(1);
  auto flip = [&] {
    for (int frame = 0; frame < 10; ++frame) {
      tool.SetActive(frame % 2 != 0);
      runner.Step(1);
    }
  };
  flip();
  bench::AllocationCounter allocations;
  flip();
  EXPECT_EQ(allocations.Counted().count, 0);
  EXPECT_TRUE(tool.ActiveInHierarchy());
}

}  // namespace
}  // namespace tc
