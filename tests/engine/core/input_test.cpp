// Injected pointer input as a frame sees it, and the headless runner's stepping and seed.
#include <gtest/gtest.h>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

struct PointerState {
  bool held;
  bool pressed;
  bool released;
  Vec2 position;
};

// Notes what each Update saw of the pointer.
class PointerProbe : public Behaviour {
 public:
  void Update() override {
    const Input& input = GetEngine().GetInput();
    seen.push_back({input.PointerHeld(), input.PointerPressedThisFrame(), input.PointerReleasedThisFrame(),
                    input.PointerPosition()});
  }
  std::vector<PointerState> seen;
};

TEST(PointerInput, EachPressAndReleaseIsSeenByExactlyOneFrame) {
  HeadlessRunner runner;
  auto& probe = runner.GetEngine().CreateObject("P").AddComponent<PointerProbe>();
  Input& input = runner.GetEngine().GetInput();
  runner.Step();
  input.PressAt({10, 20});
  runner.Step();
  input.MoveTo({30, 40});
  runner.Step();
  runner.Step();
  input.Release();
  runner.Step();
  // A tap that begins and ends between two frames still shows both edges.
  input.PressAt({5, 5});
  input.Release();
  runner.Step();
  runner.Step();
  ASSERT_EQ(probe.seen.size(), 7u);
  struct Expected {
    bool held, pressed, released;
    Vec2 position;
  };
  const Expected expected[] = {{false, false, false, {0, 0}},  {true, true, false, {10, 20}},
                               {true, false, false, {30, 40}}, {true, false, false, {30, 40}},
                               {false, false, true, {30, 40}}, {false, true, true, {5, 5}},
                               {false, false, false, {5, 5}}};
  for (size_t i = 0; i < probe.seen.size(); ++i) {
    EXPECT_EQ(probe.seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(probe.seen[i].pressed, expected[i].pressed) << "frame " << i;
    EXPECT_EQ(probe.seen[i].released, expected[i].released) << "frame " << i;
    EXPECT_EQ(probe.seen[i].position, expected[i].position) << "frame " << i;
  }
}

TEST(Runner, StepUntilStopsWhenTheConditionHoldsAndTheSeedRepeats) {
  RunnerOptions options;
  options.seed = 42;
  options.screen = {720, 1280};
  HeadlessRunner first(options);
  HeadlessRunner second(options);
  EXPECT_EQ(first.GetEngine().GetScreen().width, 720);
  EXPECT_TRUE(first.StepUntil([&] { return first.FramesRun() == 5; }, 10));
  EXPECT_EQ(first.FramesRun(), 5);
  EXPECT_FALSE(first.StepUntil([] { return false; }, 3));
  EXPECT_EQ(first.FramesRun(), 8);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(first.GetEngine().GetRandom().Range(0, 1000), second.GetEngine().GetRandom().Range(0, 1000));
  }
}

}  // namespace
}  // namespace tc
