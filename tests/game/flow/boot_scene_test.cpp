// The shipped start-up scene: straight into the stored level's scene, and the level's start
// reaches the event journal in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/key_value_store.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// The number of levels in the shipped cycle, so the case past its end follows the list.
int CycleLength() {
  std::ifstream boot(RunnerOptions::DefaultAssetsFolder() / "scenes" / "Boot.json");
  return static_cast<int>(nlohmann::json::parse(boot)["objects"][0]["components"][0]["_sceneNames"].size());
}

class BootSceneTest : public testing::Test {
 protected:
  RunnerOptions Options() const {
    RunnerOptions options;
    options.dataFolder = _data.Path();
    return options;
  }
  std::vector<nlohmann::json> Journal() const {
    std::vector<nlohmann::json> entries;
    std::ifstream stream(_data / "events.jsonl");
    for (std::string line; std::getline(stream, line);) entries.push_back(nlohmann::json::parse(line));
    return entries;
  }

  TempFolder _data;
};

TEST_F(BootSceneTest, StoredLevelChoosesTheLevelSceneInTurn) {
  struct Case {
    int stored;
    const char* scene;
  };
  for (Case c : {Case{1, "Tutorial"}, Case{2, "RoomOne"}, Case{3, "KeyLesson"}, Case{CycleLength() + 1, "Tutorial"}}) {
    SCOPED_TRACE(c.stored);
    HeadlessRunner runner(Options());
    runner.GetEngine().Store().SetInt("Level", c.stored);
    std::string error;
    ASSERT_TRUE(runner.LoadScene("Boot", &error)) << error;
    runner.Step(2);
    EXPECT_EQ(runner.GetEngine().ActiveSceneName(), c.scene);
    EXPECT_TRUE(GameController::Instance);
    EXPECT_TRUE(GlobalGameManager::Instance);
  }
}

TEST_F(BootSceneTest, FreshRunJournalsTheAnalyticsStartAndTheLevelStart) {
  {
    HeadlessRunner runner(Options());
    ASSERT_TRUE(runner.LoadScene("Boot"));
    runner.Step(130);
  }
  // The digger's first cut may pulse the phone; this is about what the services are told.
  std::vector<nlohmann::json> journal = Journal();
  std::erase_if(journal, [](const nlohmann::json& line) { return line["service"] == "haptics"; });
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[0]["service"], "analytics");
  EXPECT_EQ(journal[0]["event"], "initialize");
  EXPECT_EQ(journal[1]["event"], "levelStart");
  EXPECT_EQ(journal[1]["levelId"], "1");
  EXPECT_EQ(journal[1]["measureFrameRate"], true);
  EXPECT_EQ(journal[2]["event"], "progression");
  EXPECT_EQ(journal[2]["status"], "start");
  EXPECT_EQ(journal[2]["progression"], "0001");

  // A relaunch finds level 1 stored.
  HeadlessRunner relaunch(Options());
  EXPECT_EQ(relaunch.GetEngine().Store().GetInt("Level"), 1);
}

}  // namespace
}  // namespace tc
