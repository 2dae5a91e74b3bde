// FlowFixture: an engine with recording SDKs, a store and log in memory, and scenes written per test
// (which may instance the game's own prefabs).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/platform/event_journal.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/sdk.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {

class FlowFixture : public testing::Test {
 protected:
  explicit FlowFixture(bool withGameAssets = false) : _store(_log), _journal(_log) {
    _log.AddSink(_logLines);
    std::filesystem::create_directories(_assets / "scenes");
    if (!withGameAssets) return;
    for (const char* shared : {"prefabs", "sounds", "materials.json"}) {
      std::filesystem::create_symlink(RunnerOptions::DefaultAssetsFolder() / shared, _assets / shared);
    }
  }
  // The engine goes before the folder its scenes came from.
  ~FlowFixture() override { _engine.reset(); }

  // Before the engine is first asked for.
  void RemovePublisher() { _publisherPresent = false; }

  Engine& GetEngine() {
    if (_engine) return *_engine;
    Services services;
    services.log = &_log;
    services.store = &_store;
    services.journal = &_journal;
    services.analytics = &_analytics;
    services.publisher = _publisherPresent ? &_publisher : nullptr;
    services.haptics = &_haptics;
    _engine = std::make_unique<Engine>(services, EngineOptions{_assets.Path()});
    return *_engine;
  }

  std::filesystem::path ScenePath(const std::string& name) const { return _assets / "scenes" / (name + ".json"); }
  void WriteScene(const std::string& name, const nlohmann::json& scene) {
    std::ofstream(ScenePath(name)) << scene.dump(2);
  }
  // A start-up scene holding only the manager, with these level scenes.
  void WriteBoot(const nlohmann::json& sceneNames) {
    WriteScene("Boot", {{"objects",
                         {{{"name", "GlobalGameManager"},
                           {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", sceneNames}}}}}}}});
  }
  bool Load(const std::string& name, std::string* error = nullptr) { return GetEngine().LoadSceneNow(name, error); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) GetEngine().Frame(1.0f / 60.0f);
  }
  // Steps until `done` holds after a frame, at most `maxFrames`; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
  double Now() { return GetEngine().GetTime().time; }

  Logger _log;
  std::shared_ptr<MemoryLogSink> _logLines = std::make_shared<MemoryLogSink>();
  KeyValueStore _store;
  EventJournal _journal;
  RecordingAnalytics _analytics;
  RecordingPublisher _publisher;
  RecordingHaptics _haptics;

 private:
  TempFolder _assets;
  bool _publisherPresent = true;
  std::unique_ptr<Engine> _engine;
};

}  // namespace tc
