// A key is taken when a character's tunnel reaches it: a digger going up the next column of the
// map takes the key it passes, by the reach of the level's own key prefab, which the player and
// the rivals share.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// The key two columns left of the player's start.
constexpr const char* kKeyRoom =
    "map:\n"
    "#########\n"
    "#___C___#\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#.K.....#\n"
    "#.......#\n"
    "#___P___#\n"
    "#########\n";

class KeyReach : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path file = _folder / "KeyRoom.level";
    std::ofstream(file) << kKeyRoom;
    std::string error;
    ASSERT_TRUE(_runner.LoadScene(file.string(), &error)) << error;
    _runner.Step(10);
  }
  Vec3 KeyPosition() { return _runner.GetEngine().Find("/Key1")->GetNode().Position(); }
  // Steers the player as a finger would, digging its way to `target` on the ground.
  void DigTo(Vec3 target) {
    Player& player = *Player::Instance;
    for (int frame = 0; frame < 600; ++frame) {
      Vec3 toGo = target - player.GetNode().Position();
      toGo.y = 0;
      if (glm::length(toGo) < 0.3f) return;
      Vec3 direction = glm::normalize(toGo);
      GameController::Instance->MoveControl(Vec3(direction.x, direction.z, 0));
      _runner.Step(1);
    }
  }
  // Digs up the column `columnsAway` beside the key's, from below the key to above it.
  void DigPastTheKey(float columnsAway) {
    Vec3 key = KeyPosition();
    DigTo(key + Vec3(columnsAway * kCell, 0, -3));
    DigTo(key + Vec3(columnsAway * kCell, 0, 3));
  }
  static constexpr float kCell = 2;

  TempFolder _folder;
  HeadlessRunner _runner;
};

TEST_F(KeyReach, ThePlayerTakesAKeyInTheNextColumnButNotOneTwoColumnsAway) {
  GameController::Instance->StartControl();
  // The key lies two columns left of the player's start.
  DigPastTheKey(2);
  EXPECT_FALSE(Player::Instance->HasKey);
  DigPastTheKey(1);
  EXPECT_TRUE(Player::Instance->HasKey);
  EXPECT_FALSE(LevelIsDecided());
}

}  // namespace
}  // namespace tc
