// The perfect bot must never wait out the clock where the only way on looks unsafe or looks closed:
// a gap inside an archer's range, or a door it was pushed through without its room counting.
#include <gtest/gtest.h>

#include <fstream>

#include "game/actors/monster.h"
#include "game/actors/player.h"
#include "game/world/key_door.h"
#include "tests/autoplay/levels/map_run.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// The only way to the crown runs through a gap the archer covers, while the player's one level
// is the last an arrow takes; the start and the crown lie out of range. The way round the range
// once led to its edge beside the gap, and the bot stood there until time ran out.
constexpr const char* kGapInAnArchersRange =
    "player: 1\n"
    "archer: range 6 period 3.5\n"
    "map:\n"
    "###############\n"
    "#_C___________#\n"
    "#_____________#\n"
    "#________A____#\n"
    "#######_#######\n"
    "#_____________#\n"
    "#_____________#\n"
    "#_P___________#\n"
    "###############\n";

TEST(WayOn, AGapInsideAnArchersRangeIsPassedWhenNoWayKeepsOut) {
  TempFolder folder;
  for (BotKind bot : {BotKind::Perfect, BotKind::Human}) {
    MapRun run = PlayMap(folder, "GapInAnArchersRange", kGapInAnArchersRange, 1, bot);
    EXPECT_TRUE(run.outcome.won) << BotKindName(bot) << ": " << run.outcome.Line();
  }
}

// The point in front of `door`, in the room it leads from.
Vec3 InFrontOfTheDoor(const Door& door) {
  const Node& span = door.GetNode();
  return span.Position() - span.Forward() * (span.LossyScale().z * 0.5f + 1);
}

constexpr const char* kOneDoor =
    "map:\n"
    "#########\n"
    "#___C___#\n"
    "#_______#\n"
    "####D####\n"
    "#.......#\n"
    "#...K...#\n"
    "#___P___#\n"
    "#########\n";

// A player that slipped in behind the rival that opened a door can be pushed out on the far side
// by the leaf as that rival closes it: it stands in the crown's room with its key, its room not
// counted. The bot once pressed against the closed leaf toward the point in front of the door.
TEST(WayOn, APlayerPushedOutPastAClosedDoorGoesOnToTheCrown) {
  TempFolder folder;
  std::filesystem::path file = folder / "OneDoor.level";
  std::ofstream(file) << kOneDoor;
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner);
  session.Begin(1, kMaxSecondsPerMapLevel);
  bool pushedThrough = false;
  while (session.Step()) {
    Player* player = Player::Instance.Get();
    Door* door = runner.GetEngine().FindFirst<Door>();
    if (pushedThrough || !player || !player->HasKey || !door) continue;
    // Where the leaf leaves such a player: just out of the doorway on its far side.
    const Node& span = door->GetNode();
    player->GetNode().SetPosition(span.Position() + span.Forward() * (span.LossyScale().z * 0.5f + 0.4f));
    pushedThrough = true;
  }
  ASSERT_TRUE(pushedThrough);
  ASSERT_EQ(session.Outcomes().size(), 1u);
  const LevelOutcome& outcome = session.Outcomes().front();
  EXPECT_TRUE(outcome.won) << outcome.Line();
  EXPECT_EQ(outcome.how, "took the crown") << outcome.Line();
}

constexpr const char* kOneDoorAndAMonster =
    "map:\n"
    "#########\n"
    "#___C___#\n"
    "#_______#\n"
    "####D####\n"
    "#.......#\n"
    "#.......#\n"
    "#.......#\n"
    "#.K.....#\n"
    "#_M___P_#\n"
    "#########\n";

// A hunting monster whose way is blocked can stand for good where the player must pass. Keeping out
// of its reach, the bot once danced before it until time ran out; a lost level is a result, a
// timed-out one is none.
TEST(WayOn, AMonsterThatNeverMovesFromBeforeTheOnlyDoorDoesNotHoldTheBotTillTimeRunsOut) {
  TempFolder folder;
  std::filesystem::path file = folder / "OneDoorAndAMonster.level";
  std::ofstream(file) << kOneDoorAndAMonster;
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner);
  session.Begin(1, kMaxSecondsPerMapLevel);
  bool held = false;
  while (session.Step()) {
    Monster* monster = runner.GetEngine().FindFirst<Monster>();
    Door* door = runner.GetEngine().FindFirst<Door>();
    if (!monster || !door || monster->State != MonsterBehaviourType::Hunt) continue;
    monster->GetNode().SetPosition(InFrontOfTheDoor(*door));
    held = true;
  }
  ASSERT_TRUE(held);
  ASSERT_EQ(session.Outcomes().size(), 1u);
  EXPECT_FALSE(session.Outcomes().front().TimedOut()) << session.Outcomes().front().Line();
}

}  // namespace
}  // namespace tc
