// HeadlessRunner: a whole run without a window — platform, engine, a fixed frame time and a seed.
// The app, the tools and the tests all run scenes through it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/platform/platform.h"

namespace tc {

struct RunnerOptions {
  std::filesystem::path assetsFolder = DefaultAssetsFolder();
  // Empty: store, journal and log stay in memory.
  std::filesystem::path dataFolder;
  // Empty: the game trace stays in memory.
  std::filesystem::path traceFile;
  std::uint64_t seed = 1;
  bool publisherPresent = true;
  bool logToStderr = false;
  LogLevel stderrMinimum = LogLevel::Info;
  float frameSeconds = 1.0f / 60.0f;
  // The player's decimal separator for number texts (the app passes the locale's).
  std::string decimalSeparator = ".";
  Screen screen;

  // The assets folder of the source tree this program was built from.
  static std::filesystem::path DefaultAssetsFolder();
};

class HeadlessRunner {
 public:
  explicit HeadlessRunner(RunnerOptions options = {});

  Engine& GetEngine() { return *_engine; }
  Platform& GetPlatform() { return *_platform; }
  const RunnerOptions& Options() const { return _options; }

  // Loads a scene outside any frame; false with a message when it is bad.
  bool LoadScene(std::string_view name, std::string* error = nullptr);
  void Step(int frames = 1);
  // Steps until `done` holds after a frame, at most `maxFrames`; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);
  std::int64_t FramesRun() const { return _engine->GetTime().frameCount; }

 private:
  RunnerOptions _options;
  std::unique_ptr<Platform> _platform;
  std::unique_ptr<Engine> _engine;
};

}  // namespace tc
