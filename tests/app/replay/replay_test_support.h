// What the replay tests share: a headless run recorded from its first scene on, all in memory, and
// reading back the files a replayed run writes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app_core.h"
#include "engine/runner/replay_run.h"

namespace tc {

// The runner for `options` with store, journal, log and trace in memory and a quiet console.
inline RunnerOptions InMemoryRunnerOptions(const AppOptions& options) {
  RunnerOptions runnerOptions = RunnerOptionsFor(options);
  runnerOptions.dataFolder.clear();
  runnerOptions.logToStderr = false;
  return runnerOptions;
}

// A headless run of `options`, its input recorded from before its first scene, which it loads.
class RecordedRun {
 public:
  explicit RecordedRun(const AppOptions& options, Screen screen = Screen{})
      : _runner(WithScreen(InMemoryRunnerOptions(options), screen)),
        _recorder(_runner.GetEngine(), HeaderForRun(_runner.GetEngine(), TC_VERSION, options.seed, options.scene)) {
    EXPECT_TRUE(LoadFirstScene(_runner, options, std::cerr));
  }

  HeadlessRunner& Runner() { return _runner; }
  Engine& GetEngine() { return _runner.GetEngine(); }
  const ReplayRecorder& Recorder() const { return _recorder; }
  std::vector<nlohmann::json> Trace() { return _runner.GetPlatform().Trace().Entries(); }

 private:
  static RunnerOptions WithScreen(RunnerOptions options, Screen screen) {
    options.screen = screen;
    return options;
  }

  HeadlessRunner _runner;
  ReplayRecorder _recorder;
};

inline std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<nlohmann::json> TraceLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

}  // namespace tc
