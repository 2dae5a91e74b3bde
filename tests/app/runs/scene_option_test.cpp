// Runs opened with --scene: a level of the cycle plays on into the levels after it, as from the
// start-up scene; the start-up scene and a scene outside the cycle run as they always did.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

struct AppRun {
  int exitCode = 0;
  std::string out;
  std::string err;
};

AppRun RunHeadless(AppOptions options, const TempFolder& data) {
  options.headless = true;
  options.dataFolder = data.Path().string();
  std::ostringstream out, err;
  AppRun run;
  run.exitCode = RunApp(options, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::int32_t StoredInt(const TempFolder& data, const std::string& key) {
  Logger log;
  return KeyValueStore(data / "store.json", log).GetInt(key);
}

TEST(SceneOption, ALevelStartedByNameWinsIntoTheNextLevelOfTheCycle) {
  TempFolder data;
  AppOptions options;
  options.scene = "RoomOne";
  options.autoplay = true;
  options.levels = 2;
  AppRun run = RunHeadless(options, data);
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  // The room is level 2 of a fresh store, and the cycle goes on to its third level after it.
  EXPECT_NE(run.out.find("Level 2 RoomOne: won"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Level 3 KeyLesson: won"), std::string::npos) << run.out;
  EXPECT_EQ(StoredInt(data, "Level"), 4);
  EXPECT_EQ(StoredInt(data, "Money"), 100);
}

TEST(SceneOption, TheStartUpSceneAndASceneOutsideTheCycleRunAsBefore) {
  struct Case {
    const char* scene;
    const char* ending;
  };
  for (Case c : {Case{"Boot", "in scene 'Tutorial'"}, Case{"Sandbox", "in scene 'Sandbox'"}}) {
    SCOPED_TRACE(c.scene);
    TempFolder data;
    AppOptions options;
    options.scene = c.scene;
    options.frames = 30;
    AppRun run = RunHeadless(options, data);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find(std::string("done after 30 frames ") + c.ending), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace tc
