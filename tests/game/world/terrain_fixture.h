// TerrainFixture: a headless run over a copy of the game's assets, so a test can add its own
// scenes next to the real terrain prefabs and materials.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/log.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {

class TerrainFixture : public testing::Test {
 protected:
  TerrainFixture() {
    std::filesystem::copy(RunnerOptions::DefaultAssetsFolder(), _assets.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(_assets / "scenes");
  }

  void WriteScene(const std::string& name, const std::string& json) {
    std::ofstream(_assets / ("scenes/" + name + ".json")) << json;
  }

  HeadlessRunner& Runner() {
    if (_runner) return *_runner;
    RunnerOptions options;
    options.assetsFolder = _assets.Path();
    _runner = std::make_unique<HeadlessRunner>(options);
    _runner->GetPlatform().Log().AddSink(_log);
    return *_runner;
  }
  Engine& GetEngine() { return Runner().GetEngine(); }
  const MemoryLogSink& Log() const { return *_log; }

  void Load(const std::string& scene) {
    std::string error;
    EXPECT_TRUE(Runner().LoadScene(scene, &error)) << error;
  }

 private:
  TempFolder _assets;
  std::shared_ptr<MemoryLogSink> _log = std::make_shared<MemoryLogSink>();
  std::unique_ptr<HeadlessRunner> _runner;
};

}  // namespace tc
