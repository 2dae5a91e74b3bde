// The race that cannot go on: once no one, player or rival, can reach a key or the crown, the
// rival director ends the level as lost instead of leaving the player shut in for ever.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/world/key_door.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Three rooms from the bottom: the player's with a key, the rival's with a key, and the crown's.
constexpr const char* kThreeRooms =
    "rivals: 1\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "###D###\n"
    "#.K.R.#\n"
    "###D###\n"
    "#.K...#\n"
    "#__P__#\n"
    "#######\n";

class WayOnTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path file = _folder / "ThreeRooms.level";
    std::ofstream(file) << kThreeRooms;
    std::string error;
    ASSERT_TRUE(_runner.LoadScene(file.string(), &error)) << error;
    _runner.Step(10);
    GameController::Instance->StartControl();
  }
  // Somebody far away carried the key off: it is no longer to be had.
  void CarryOff(const std::string& key) { _runner.GetEngine().Find(key)->GetComponent<Key>()->KeyWasCollected(); }
  void StepSeconds(float seconds) { _runner.Step(static_cast<int>(seconds * 60)); }

  TempFolder _folder;
  HeadlessRunner _runner;
};

TEST_F(WayOnTest, WhileAKeyIsToBeHadTheRaceGoesOn) {
  // The player's own key is gone, but the rival can still reach the one in its room.
  CarryOff("/Key2");
  StepSeconds(5);
  // The rival may well have taken the crown by then; the player is not shut in.
  EXPECT_NE(GameController::Instance->EndReason(), "shut in without a key");
}

TEST_F(WayOnTest, WithNoKeyLeftForAnyoneThePlayerIsShutInAndLoses) {
  CarryOff("/Key1");
  CarryOff("/Key2");
  StepSeconds(2);
  // Not on the first look: a path may fail for a moment.
  EXPECT_FALSE(GameController::Instance->IsDecided());
  StepSeconds(2.5);
  ASSERT_TRUE(GameController::Instance->IsDecided());
  EXPECT_EQ(GameController::Instance->EndReason(), "shut in without a key");
}

}  // namespace
}  // namespace tc
