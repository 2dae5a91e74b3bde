// End to end with rivals: the bot plays small maps with rival bots in them, and the level line
// and the trace say how each race ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

// A strong rival two steps from the crown in the last room; the player far away in the first,
// with a key to dig up and a door to open before it can even see the crown.
constexpr const char* kRivalBesideTheCrown =
    "rivals: 5\n"
    "map:\n"
    "#########\n"
    "#_C_R___#\n"
    "#_______#\n"
    "####D####\n"
    "#.......#\n"
    "#...K...#\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#___P___#\n"
    "#########\n";

TEST(RivalLevels, AStrongRivalBesideTheCrownTakesItAndTheLevelIsLost) {
  TempFolder folder;
  MapRun race = PlayMap(folder, "CrownRace", kRivalBesideTheCrown);
  const LevelOutcome& outcome = race.outcome;
  EXPECT_FALSE(outcome.won) << outcome.Line();
  EXPECT_EQ(outcome.how, "a rival took the crown") << outcome.Line();
  std::vector<nlohmann::json> crowns = race.Events("crown");
  ASSERT_EQ(crowns.size(), 1u);
  EXPECT_EQ(crowns[0].value("who", ""), "Rival1");
  std::vector<nlohmann::json> ends = race.Events("end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].value("result", ""), "lost");
}

// Two rooms and two rivals as strong as the player: ties go to the player, so the bot beats any
// rival it meets, digs up the key on its way, opens the door and takes the crown.
constexpr const char* kTwoRoomsTwoRivals =
    "rivals: 1, 1\n"
    "map:\n"
    "###########\n"
    "#____C____#\n"
    "#.........#\n"
    "#.........#\n"
    "#####D#####\n"
    "#.........#\n"
    "#....K....#\n"
    "#R.......R#\n"
    "#.........#\n"
    "#____P____#\n"
    "###########\n";

TEST(RivalLevels, TheBotWinsATwoRoomRaceAgainstTwoRivals) {
  TempFolder folder;
  MapRun race = PlayMap(folder, "TwoRivals", kTwoRoomsTwoRivals);
  const LevelOutcome& outcome = race.outcome;
  EXPECT_TRUE(outcome.won) << outcome.Line();
  EXPECT_EQ(outcome.how, "took the crown") << outcome.Line();
  std::vector<nlohmann::json> rooms = race.Events("room");
  ASSERT_FALSE(rooms.empty());
  EXPECT_EQ(rooms.front().value("who", ""), "Player");
  // Every fight the player was in, it won.
  for (const nlohmann::json& fight : race.Events("fight")) EXPECT_NE(fight.value("loser", ""), "Player") << fight;
}

// The player starts at level 4 and a level-2 rival waits in the one way to the crown: the bot
// goes for the weaker rival, and every fight ends with the rival pushed at the player's level.
constexpr const char* kStrongerPlayer =
    "player: 4\n"
    "rivals: 2\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "#.....#\n"
    "###.###\n"
    "###R###\n"
    "###.###\n"
    "#.....#\n"
    "#__P__#\n"
    "#######\n";

TEST(RivalLevels, APlayerWhoStartsStrongerBeatsTheRivalItMeets) {
  TempFolder folder;
  MapRun race = PlayMap(folder, "StrongerPlayer", kStrongerPlayer);
  EXPECT_TRUE(race.outcome.won) << race.outcome.Line();
  std::vector<nlohmann::json> fights = race.Events("fight");
  ASSERT_FALSE(fights.empty());
  EXPECT_EQ(fights.front().value("winner", ""), "Player");
  EXPECT_EQ(fights.front().value("winnerLevel", 0), 4);
  EXPECT_EQ(fights.front().value("loserLevel", 0), 2);
}

}  // namespace
}  // namespace tc
