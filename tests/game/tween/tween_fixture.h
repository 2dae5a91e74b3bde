// A headless engine at 64 frames a second (an exact binary frame time, so fractions add up
// exactly) with a behaviour to run routines on.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/runner/headless_runner.h"
#include "game/tween/curves.h"
#include "game/tween/vexa_library.h"

namespace tc {

// The duration most cases use: at 1/64 s a frame each step adds exactly 1/32 to the fraction.
inline constexpr float kTime = 0.5f;
inline constexpr int kSteps = 32;

class RoutineHost : public Behaviour {};

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;

  TweenFixture() {
    RunnerOptions options;
    options.frameSeconds = kFrame;
    runner = std::make_unique<HeadlessRunner>(options);
    host = &GetEngine().CreateObject("Host").AddComponent<RoutineHost>();
    // One frame first, so a routine started between frames sees a frame time as it would inside one.
    runner->Step();
  }

  Engine& GetEngine() { return runner->GetEngine(); }
  RoutineHandle Start(Routine routine) { return host->StartRoutine(std::move(routine)); }
  void Step(int frames = 1) { runner->Step(frames); }
  GameObject& NewObject(const char* name, Node* parent = nullptr) { return GetEngine().CreateObject(name, parent); }
  // Destroys now-ish: the object goes at the end of the next frame.
  void Destroy(GameObject& object) { GetEngine().Destroy(object); }

  std::unique_ptr<HeadlessRunner> runner;
  RoutineHost* host = nullptr;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tc
