// MapRun: one level map played by the bot from its file, with the outcome and the game trace.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {

constexpr double kMaxSecondsPerMapLevel = 120;

// The trace's entries of `event`, in the order they happened.
inline std::vector<nlohmann::json> EventsIn(const std::vector<nlohmann::json>& trace, const std::string& event) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& entry : trace) {
    if (entry.value("event", "") == event) found.push_back(entry);
  }
  return found;
}

struct MapRun {
  LevelOutcome outcome;
  std::vector<nlohmann::json> trace;

  std::vector<nlohmann::json> Events(const std::string& event) const { return EventsIn(trace, event); }
  // How many entries of `event` have `key` = `value`.
  int CountEvents(const std::string& event, const std::string& key, const nlohmann::json& value) const {
    int count = 0;
    for (const nlohmann::json& entry : Events(event)) {
      if (entry.contains(key) && entry[key] == value) ++count;
    }
    return count;
  }
  // The index of the first trace entry of `event` with `key` = `value`, or the trace's length.
  size_t FirstEvent(const std::string& event, const std::string& key, const nlohmann::json& value) const {
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i].value("event", "") == event && trace[i].contains(key) && trace[i][key] == value) return i;
    }
    return trace.size();
  }
};

// The game's own map of level `name`, and a file's whole text.
inline std::filesystem::path GameLevelFile(const std::string& name) {
  return RunnerOptions::DefaultAssetsFolder() / "levels" / (name + ".level");
}
inline std::string ReadText(const std::filesystem::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// The cycle's levels in playing order, from the start-up scene's list.
inline std::vector<std::string> CycleLevels() {
  nlohmann::json boot = nlohmann::json::parse(ReadText(RunnerOptions::DefaultAssetsFolder() / "scenes" / "Boot.json"));
  for (const nlohmann::json& object : boot["objects"]) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") == "GlobalGameManager") return component["_sceneNames"];
    }
  }
  return {};
}

// Writes `text` as `name`.level into `folder` and lets `bot` play it once.
inline MapRun PlayMap(const TempFolder& folder, const std::string& name, const std::string& text,
                      std::uint64_t seed = 1, BotKind bot = BotKind::Perfect) {
  std::filesystem::path file = folder / (name + ".level");
  std::ofstream(file) << text;
  RunnerOptions options;
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner, bot);
  std::vector<LevelOutcome> outcomes = session.Play(1, kMaxSecondsPerMapLevel);
  MapRun run;
  if (!outcomes.empty()) run.outcome = outcomes.front();
  run.trace = runner.GetPlatform().Trace().Entries();
  return run;
}

}  // namespace tc
