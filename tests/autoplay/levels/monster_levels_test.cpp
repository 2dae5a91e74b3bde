// End to end: the bot plays levels with room monsters over several seeds — the monsters of each
// room hunt it in their room's turn, and it keeps clear of them well enough to win.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autoplay/autoplay_bot.h"
#include "engine/platform/key_value_store.h"
#include "game/actors/monster.h"
#include "game/actors/monster_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/run_start.h"
#include "game/ui/wave_panels.h"
#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

constexpr const char* kOneRoom =
    "// Three monsters between the player and the crown, one right in the way.\n"
    "map:\n"
    "###########\n"
    "#____C____#\n"
    "#.........#\n"
    "#.........#\n"
    "#..M...M..#\n"
    "#....M....#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#____P____#\n"
    "###########\n";

TEST(MonsterLevels, MonstersHuntTheBotAndItWinsOnSomeSeeds) {
  TempFolder folder;
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    MapRun run = PlayMap(folder, "Hunted", kOneRoom, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + run.outcome.Line());
    EXPECT_FALSE(run.outcome.TimedOut());
    EXPECT_GT(run.CountEvents("monster", "state", "hunt"), 0);
    if (run.outcome.won) {
      ++wins;
    } else {
      EXPECT_TRUE(run.outcome.how.starts_with("caught by Monster"));
    }
  }
  EXPECT_GT(wins, 0);
}

// A monster in each room: the bot digs to the key past the first room's monster, opens the
// door, and is hunted by the second room's on the way to the crown.
constexpr const char* kTwoRooms =
    "// Two rooms, a monster in each.\n"
    "map:\n"
    "###########\n"
    "#____C____#\n"
    "#.........#\n"
    "#......M..#\n"
    "#.........#\n"
    "#####D#####\n"
    "#.........#\n"
    "#..M......#\n"
    "#......K..#\n"
    "#.........#\n"
    "#____P____#\n"
    "###########\n";

TEST(MonsterLevels, InTwoRoomsEachRoomsMonsterHuntsInItsTurn) {
  TempFolder folder;
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    MapRun run = PlayMap(folder, "TwoDens", kTwoRooms, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + run.outcome.Line());
    EXPECT_FALSE(run.outcome.TimedOut());
    // In reading order Monster1 guards the crown's room and Monster2 the player's.
    size_t secondRoom = run.FirstEvent("room", "room", 2);
    EXPECT_LT(run.FirstEvent("monster", "who", "Monster2"), secondRoom);
    EXPECT_GT(run.FirstEvent("monster", "who", "Monster1"), secondRoom);
    EXPECT_GT(run.CountEvents("monster", "state", "hunt"), 0);
    if (!run.outcome.won) continue;
    ++wins;
    EXPECT_EQ(run.CountEvents("monster", "state", "stopped"), 1);
    EXPECT_EQ(run.CountEvents("wave", "result", "lost"), 0);
  }
  EXPECT_GT(wins, 0);
}

// Knocked down together (as a bomb would), the room's two monsters win its wave: the HUD's panel
// comes up, the bot takes the chest, and the level plays on to the crown.
// A one-room level with two monsters, played by the bot until play starts.
class WaveLevel : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::path file = folder / "Chest.level";
    std::ofstream(file)
        << "map:\n#########\n#___C___#\n#.......#\n#M.....M#\n#.......#\n#.......#\n#___P___#\n#########\n";
    std::string error;
    ASSERT_TRUE(StartRun(runner.GetEngine(), file.string(), &error)) << error;
    ASSERT_TRUE(Play([] { return GameController::Instance && GameController::Instance->IsGame; }, 600));
  }

  static void KnockEveryMonsterDown() {
    for (const Ref<Monster>& monster : MonsterController::Instance->FirstRoomMonsters) {
      monster->GetPushed(monster->GetNode().Position() + Vec3(0, 0, 1));
    }
  }

  bool Play(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      bot.BeforeFrame();
      runner.Step(1);
      if (done()) return true;
    }
    return false;
  }

  static RunnerOptions InFolder(const TempFolder& folder) {
    RunnerOptions options;
    options.dataFolder = folder / "data";
    return options;
  }

  TempFolder folder;
  HeadlessRunner runner{InFolder(folder)};
  AutoplayBot bot{runner.GetEngine()};
};

TEST_F(WaveLevel, TheBotTakesAWonWavesChestAndPlaysOn) {
  KnockEveryMonsterDown();
  ASSERT_TRUE(Play([] { return WaveWinPanel::Instance->IsShown(); }, 10));
  ASSERT_TRUE(Play([] { return !WaveWinPanel::Instance->IsShown(); }, 300));
  EXPECT_EQ(runner.GetPlatform().Store().GetInt("Money"), 20);
  EXPECT_TRUE(Play([] { return !GameController::Instance->IsGame; }, 60 * 30));
  EXPECT_EQ(GameController::Instance->EndReason(), "took the crown");
}

TEST_F(WaveLevel, AWaveIsNotWonUnderTheBlowThatLosesIt) {
  // The first monster's blow lands as the last one goes down.
  MonsterController::Instance->FirstRoomMonsters.front()->MakeDamageToPlayer();
  KnockEveryMonsterDown();
  bool wonShown = false;
  ASSERT_TRUE(Play(
      [&wonShown] {
        wonShown = wonShown || WaveWinPanel::Instance->IsShown();
        return WaveLosePanel::Instance->IsShown();
      },
      600));
  EXPECT_FALSE(wonShown);
  EXPECT_EQ(GameController::Instance->EndReason(), "caught by Monster1");
}

TEST_F(WaveLevel, TheBotRevivesALostWaveOverAWonOne) {
  KnockEveryMonsterDown();
  ASSERT_TRUE(Play([] { return WaveWinPanel::Instance->IsShown(); }, 10));
  // However both came up, the lost wave's panel lies over the won one's, and only its button
  // takes a touch.
  WaveLosePanel::Instance->ShowLosePanel();
  EXPECT_TRUE(Play([] { return !WaveLosePanel::Instance || !WaveLosePanel::Instance->IsShown(); }, 300));
}

}  // namespace
}  // namespace tc
