// Time: the clocks a frame reads — game time (scaled), frame time, the physics step, real time.
#pragma once

#include <cstdint>

namespace tc {

struct Time {
  // Game time since launch: the sum of scaled frame times.
  double time = 0;
  // The scaled length of the current frame; inside the physics steps, the step length.
  float deltaTime = 0;
  float timeScale = 1;
  // Game time between physics steps.
  float fixedDeltaTime = 0.02f;
  // Real time, for the app only: nothing in the game reads it.
  double unscaledTime = 0;
  float unscaledDeltaTime = 0;
  std::int64_t frameCount = 0;
};

}  // namespace tc
