// Game time, time scale and the fixed physics steps taken from accumulated scaled time.
#include <gtest/gtest.h>

#include "engine/core/engine_module.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

class StepCounter : public EngineModule {
 public:
  explicit StepCounter(Engine&) {}
  void OnPhysicsStep(float seconds) override {
    ++steps;
    lastStep = seconds;
  }
  int steps = 0;
  float lastStep = 0;
};

class FixedProbe : public Behaviour {
 public:
  void FixedUpdate() override { seenDelta = GetEngine().GetTime().deltaTime; }
  void Update() override { updateDelta = GetEngine().GetTime().deltaTime; }
  float seenDelta = 0;
  float updateDelta = 0;
};

TEST(FixedSteps, StepsFollowAccumulatedScaledTimeWithABoundedCount) {
  struct Case {
    float frameSeconds;
    float timeScale;
    float fixedDelta;
    int frames;
    int expectedSteps;
  };
  const Case cases[] = {
      {1.0f / 60, 1, 0.02f, 60, 50},      // 1 s of game time in 0.02 s steps
      {1.0f / 60, 0.5f, 0.02f, 60, 25},   // half speed: half the steps
      {1.0f / 60, 0, 0.02f, 60, 0},       // paused: none
      {1.0f / 60, 0.1f, 0.002f, 60, 50},  // slow motion with a matching step keeps the rate
      {0.01f, 1, 0.02f, 7, 3},            // a step every other frame
      {1.0f, 1, 0.02f, 3, 24},            // stalls run at most 8 steps a frame and drop the rest
  };
  for (const Case& c : cases) {
    RunnerOptions options;
    options.frameSeconds = c.frameSeconds;
    HeadlessRunner runner(options);
    Engine& engine = runner.GetEngine();
    auto& counter = engine.Module<StepCounter>();
    auto& probe = engine.CreateObject("P").AddComponent<FixedProbe>();
    engine.SetTimeScale(c.timeScale);
    engine.SetFixedDeltaTime(c.fixedDelta);
    runner.Step(c.frames);
    EXPECT_EQ(counter.steps, c.expectedSteps) << c.frameSeconds << " s frames at scale " << c.timeScale;
    if (counter.steps > 0) {
      EXPECT_FLOAT_EQ(counter.lastStep, c.fixedDelta);
      EXPECT_FLOAT_EQ(probe.seenDelta, c.fixedDelta) << "FixedUpdate sees the step as its frame time";
    }
    EXPECT_FLOAT_EQ(probe.updateDelta, c.frameSeconds * c.timeScale);
  }
}

TEST(FixedSteps, GameTimeIsScaledAndRealTimeIsNot) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  runner.Step(60);
  engine.SetTimeScale(0.25f);
  runner.Step(60);
  EXPECT_NEAR(engine.GetTime().time, 1.25, 1e-5);
  EXPECT_NEAR(engine.GetTime().unscaledTime, 2.0, 1e-5);
  EXPECT_NEAR(engine.GetTime().deltaTime, 0.25f / 60, 1e-7);
  EXPECT_EQ(engine.GetTime().frameCount, 120);
}

}  // namespace
}  // namespace tc
