// A key lying just past a doorway is reached while the hands still hold the key handed in at the
// door, and its trigger answers only a new touch: the bot steps back off it and comes again.
#include <gtest/gtest.h>

#include <cmath>

#include "autoplay/stale_goal.h"
#include "tests/autoplay/levels/map_run.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr const char* kKeyPastTheDoorway =
    "map:\n"
    "#########\n"
    "#___C___#\n"
    "#.......#\n"
    "#######D#\n"
    "#.......#\n"
    "#.......#\n"
    "#...K...#\n"
    "####D####\n"
    "#.......#\n"
    "#.K.....#\n"
    "#___P___#\n"
    "#########\n";

TEST(StaleGoal, AKeyJustPastADoorwayIsTakenByEitherBot) {
  TempFolder folder;
  for (BotKind bot : {BotKind::Perfect, BotKind::Human}) {
    MapRun run = PlayMap(folder, "KeyPastTheDoorway", kKeyPastTheDoorway, 1, bot);
    EXPECT_TRUE(run.outcome.won) << BotKindName(bot) << ": " << run.outcome.Line();
    EXPECT_EQ(run.CountEvents("key", "who", "Player"), 2) << BotKindName(bot);
  }
}

// Holding no key just past a door another had left open, the bot once went back through it for a
// key of the room behind, was shut in there as the door came down, and pressed against the wall
// toward a door it could no longer reach until time ran out.
TEST(StaleGoal, NoKeyBackThroughADoorPassedShutsTheBotIn) {
  TempFolder folder;
  MapRun run = PlayMap(folder, "SandSea", ReadText(GameLevelFile("SandSea")), 2, BotKind::Human);
  EXPECT_FALSE(run.outcome.TimedOut()) << run.outcome.Line();
  for (const nlohmann::json& room : run.Events("room")) {
    if (room["who"] == "Player") EXPECT_LE(room["room"].get<int>(), 4) << "the player counted a room twice";
  }
}

// A door in the corner against the outer wall, a player grown big on boosters and a pickup beyond
// it: the way's corners hug the jamb, and a hand aiming at them pressed the player against the wall
// until time ran out. Through a doorway the bot aims down its middle.
constexpr const char* kDoorInTheCorner =
    "ground: Stone\n"
    "cell: 3\n"
    "rivals: 2\n"
    "boosters: 2 3 3\n"
    "map:\n"
    "###########\n"
    "#....._C_.#\n"
    "#.....L...#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#########D#\n"
    "#A........#\n"
    "#..T......#\n"
    "#....+....#\n"
    "#.....K...#\n"
    "#.L...M...#\n"
    "#D#########\n"
    "#.........#\n"
    "#.........#\n"
    "#.........#\n"
    "#..K......#\n"
    "#..T......#\n"
    "#######D###\n"
    "#.T....+..#\n"
    "#K........#\n"
    "#+........#\n"
    "#..R......#\n"
    "#......._P#\n"
    "###########\n";

TEST(StaleGoal, AGrownPlayerGetsThroughADoorInTheCorner) {
  TempFolder folder;
  MapRun run = PlayMap(folder, "DoorInTheCorner", kDoorInTheCorner, 2, BotKind::Human);
  EXPECT_FALSE(run.outcome.TimedOut()) << run.outcome.Line();
  EXPECT_GE(run.CountEvents("room", "who", "Player"), 2) << run.outcome.Line();
}

TEST(GoalProgress, APlayerComingNoNearerItsGoalDashesAtLastWhileOneClosingInNeverDoes) {
  constexpr double kFrame = 1.0 / 60;
  const Vec3 goal(0, 0, 30);
  GoalProgress closing;
  for (double now = 0; now < 30; now += kFrame) {
    EXPECT_FALSE(closing.Dashing(goal, Vec3(0, 0, static_cast<float>(now)), now)) << now;
  }
  // Dancing to and fro, as far from the goal as ever.
  GoalProgress dancing;
  std::optional<double> dashedAt;
  double now = 0;
  for (; now < 30 && !dashedAt; now += kFrame) {
    if (dancing.Dashing(goal, Vec3(3 * std::sin(static_cast<float>(now)), 0, 0), now)) dashedAt = now;
  }
  ASSERT_TRUE(dashedAt);
  EXPECT_NEAR(*dashedAt, 12, 0.1);
  EXPECT_TRUE(dancing.Dashing(goal, Vec3(0), *dashedAt + 2.9));
  EXPECT_FALSE(dancing.Dashing(goal, Vec3(0), *dashedAt + 3.1));
}

TEST(ProgressWatch, APlayerHeldToOneSpotBacksUpThenSteersCarefullyWhileOneOnTheMoveNeverDoes) {
  constexpr double kFrame = 1.0 / 60;
  ProgressWatch moving;
  for (double now = 0; now < 10; now += kFrame) {
    EXPECT_FALSE(moving.BackingUp(Vec3(static_cast<float>(now), 0, 0), now)) << now;
  }
  // Swinging to and fro across a spot, never getting clear of it.
  ProgressWatch swinging;
  std::optional<double> backedUpAt;
  double now = 0;
  for (; now < 10 && !backedUpAt; now += kFrame) {
    if (swinging.BackingUp(Vec3(std::sin(static_cast<float>(now) * 6), 0, 0), now)) backedUpAt = now;
  }
  ASSERT_TRUE(backedUpAt);
  EXPECT_NEAR(*backedUpAt, 3, 0.1);
  EXPECT_TRUE(swinging.BackingUp(Vec3(0), *backedUpAt + 0.9));
  EXPECT_FALSE(swinging.BackingUp(Vec3(0), *backedUpAt + 1.1));
  EXPECT_TRUE(swinging.Careful(*backedUpAt + 3));
  EXPECT_FALSE(swinging.Careful(*backedUpAt + 4.5));
}

}  // namespace
}  // namespace tc
