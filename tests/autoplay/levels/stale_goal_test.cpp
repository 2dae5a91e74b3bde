// A key lying just past a doorway is reached while the hands still hold the key handed in at the
// door, and its trigger answers only a new touch: the bot steps back off it and comes again.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tc
