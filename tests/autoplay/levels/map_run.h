// MapRun: one level map played by the bot from its file, with the outcome and the game trace.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {

constexpr double kMaxSecondsPerMapLevel = 120;

struct MapRun {
  LevelOutcome outcome;
  std::vector<nlohmann::json> trace;
};

// Writes `text` as `name`.level into `folder` and plays it once.
inline MapRun PlayMap(const TempFolder& folder, const std::string& name, const std::string& text,
                      std::uint64_t seed = 1) {
  std::filesystem::path file = folder / (name + ".level");
  std::ofstream(file) << text;
  RunnerOptions options;
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner);
  std::vector<LevelOutcome> outcomes = session.Play(1, kMaxSecondsPerMapLevel);
  MapRun run;
  if (!outcomes.empty()) run.outcome = outcomes.front();
  run.trace = runner.GetPlatform().Trace().Entries();
  return run;
}

}  // namespace tc
