/*
 * Builds the platform from the options, hands its services to a new engine, and steps that engine
 * by a fixed frame time. The platform comes first because the services point into it.
 */
#include "engine/runner/headless_runner.h"

namespace tc {

std::filesystem::path RunnerOptions::DefaultAssetsFolder() { return TC_SOURCE_ASSETS; }

HeadlessRunner::HeadlessRunner(RunnerOptions options) : _options(std::move(options)) {
  _platform =
      std::make_unique<Platform>(PlatformOptions{_options.dataFolder, _options.publisherPresent, _options.logToStderr,
                                                 _options.stderrMinimum, _options.traceFile});
  Services services;
  services.log = &_platform->Log();
  services.store = &_platform->Store();
  services.journal = &_platform->Journal();
  services.trace = &_platform->Trace();
  services.analytics = &_platform->GetAnalytics();
  services.publisher = _platform->GetPublisher();
  services.haptics = &_platform->GetHaptics();
  services.seed = _options.seed;
  services.decimalSeparator = _options.decimalSeparator;
  services.bakeFolder = _platform->BakeFolder();
  _engine = std::make_unique<Engine>(services, EngineOptions{_options.assetsFolder});
  _engine->SetScreen(_options.screen);
  Engine* engine = _engine.get();
  // Journal and trace stamp by game time, not real time. The clock holds a plain pointer, good
  // only while this engine lives.
  auto gameClock = [engine] { return JournalStamp{engine->GetTime().time, engine->GetTime().frameCount}; };
  _platform->Journal().SetClock(gameClock);
  _platform->Trace().SetClock(gameClock);
}

bool HeadlessRunner::LoadScene(std::string_view name, std::string* error) { return _engine->LoadSceneNow(name, error); }

void HeadlessRunner::Step(int frames) {
  for (int i = 0; i < frames; ++i) _engine->Frame(_options.frameSeconds);
}

bool HeadlessRunner::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is asked only after a frame, so one frame runs even if it held before; with
  // maxFrames 0 it is not asked at all.
  for (int i = 0; i < maxFrames; ++i) {
    _engine->Frame(_options.frameSeconds);
    if (done()) return true;
  }
  return false;
}

}  // namespace tc
