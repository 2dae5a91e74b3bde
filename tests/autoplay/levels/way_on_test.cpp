// The perfect bot must never wait out the clock where the only way on looks unsafe or looks closed:
// a gap inside an archer's range, or a door it was pushed through without its room counting.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>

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

// Lets the perfect bot play `text` once, calling `meddle` after every frame with the level's one
// door: it moves things as the game could have left them and says whether it did. The outcome,
// once `meddle` has done so at least once.
std::optional<LevelOutcome> PlayMeddledWith(const std::string& text, const std::function<bool(Door&)>& meddle) {
  TempFolder folder;
  std::filesystem::path file = folder / "Meddled.level";
  std::ofstream(file) << text;
  HeadlessRunner runner;
  std::string error;
  EXPECT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner);
  session.Begin(1, kMaxSecondsPerMapLevel);
  bool meddled = false;
  while (session.Step()) {
    Door* door = runner.GetEngine().FindFirst<Door>();
    if (door && meddle(*door)) meddled = true;
  }
  if (!meddled || session.Outcomes().size() != 1) return std::nullopt;
  return session.Outcomes().front();
}

// A point on the door's middle line, `distance` off its face: past it (the side it leads to) for a
// positive `side`, before it for a negative one.
Vec3 OffDoorFace(const Door& door, float side, float distance) {
  const Node& span = door.GetNode();
  return span.Position() + span.Forward() * (side * (span.LossyScale().z * 0.5f + distance));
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
  bool pushedThrough = false;
  std::optional<LevelOutcome> outcome = PlayMeddledWith(kOneDoor, [&](Door& door) {
    Player* player = Player::Instance.Get();
    if (pushedThrough || !player || !player->HasKey) return false;
    // Where the leaf leaves such a player: just out of the doorway on its far side.
    player->GetNode().SetPosition(OffDoorFace(door, 1, 0.4f));
    return pushedThrough = true;
  });
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->won) << outcome->Line();
  EXPECT_EQ(outcome->how, "took the crown") << outcome->Line();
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
  std::optional<LevelOutcome> outcome = PlayMeddledWith(kOneDoorAndAMonster, [](Door& door) {
    Monster* monster = door.GetEngine().FindFirst<Monster>();
    if (!monster || monster->State != MonsterBehaviourType::Hunt) return false;
    // In front of the door, where the player must come to open it.
    monster->GetNode().SetPosition(OffDoorFace(door, -1, 1));
    return true;
  });
  ASSERT_TRUE(outcome);
  EXPECT_FALSE(outcome->TimedOut()) << outcome->Line();
}

}  // namespace
}  // namespace tc
