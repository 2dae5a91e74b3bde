// tunnelcrown: runs the game headless from the boot scene, for a number of frames.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/platform/data_folder.h"
#include "engine/runner/headless_runner.h"

namespace {

constexpr std::string_view kUsage =
    "usage: tunnelcrown [--headless] [--frames N] [--seed N] [--scene NAME] [--data-dir DIR]\n"
    "  --headless      run without a window (the only mode for now)\n"
    "  --frames N      frames to play at 1/60 s each (default 600)\n"
    "  --seed N        seed for the game's randomness (default 1)\n"
    "  --scene NAME    start in this scene instead of Boot\n"
    "  --data-dir DIR  keep progress, the event journal and the log here\n"
    "  --help, --version\n";

struct Options {
  int frames = 600;
  std::uint64_t seed = 1;
  std::string scene = "Boot";
  std::string dataFolder;
};

template <class Number>
bool ParseNumber(std::string_view text, Number& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Returns -1 to go on, or the exit code.
int ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view option = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (option == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (option == "--version") {
      std::cout << "tunnelcrown " << TC_VERSION << "\n";
      return 0;
    }
    if (option == "--headless") continue;
    const char* text = nullptr;
    bool ok = false;
    if (option == "--frames") {
      text = value();
      ok = text && ParseNumber(text, options.frames) && options.frames >= 0;
    } else if (option == "--seed") {
      text = value();
      ok = text && ParseNumber(text, options.seed);
    } else if (option == "--scene") {
      text = value();
      ok = text && *text;
      if (ok) options.scene = text;
    } else if (option == "--data-dir") {
      text = value();
      ok = text && *text;
      if (ok) options.dataFolder = text;
    } else {
      std::cerr << "tunnelcrown: unknown option '" << option << "'\n" << kUsage;
      return 2;
    }
    if (!ok) {
      std::cerr << "tunnelcrown: " << option << " needs a valid value"
                << (text ? std::string(", not '") + text + "'" : "") << "\n";
      return 2;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (int exitCode = ParseOptions(argc, argv, options); exitCode >= 0) return exitCode;

  tc::RunnerOptions runnerOptions;
  runnerOptions.dataFolder = options.dataFolder.empty()
                                 ? tc::DefaultDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                                 : std::filesystem::path(options.dataFolder);
  runnerOptions.seed = options.seed;
  runnerOptions.logToStderr = true;
  tc::HeadlessRunner runner(runnerOptions);

  std::cout << "tunnelcrown: headless run of scene '" << options.scene << "' for " << options.frames << " frames\n";
  std::string error;
  if (!runner.LoadScene(options.scene, &error)) {
    std::cerr << "tunnelcrown: " << error << "\n";
    return 1;
  }
  runner.Step(options.frames);
  std::cout << "tunnelcrown: done after " << runner.FramesRun() << " frames in scene '"
            << runner.GetEngine().ActiveSceneName() << "'\n";
  return 0;
}
