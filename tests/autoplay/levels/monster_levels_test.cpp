// End to end: the bot plays levels with room monsters over several seeds — the monsters of each
// room hunt it in their room's turn, and it keeps clear of them well enough to win.
#include <gtest/gtest.h>

#include <string>

#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

int CountEvents(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& key,
                const std::string& value) {
  int count = 0;
  for (const nlohmann::json& entry : trace) {
    if (entry.value("event", "") == event && entry.value(key, "") == value) ++count;
  }
  return count;
}

// The index of the first trace entry of `event` with `key` = `value`, or the trace's length.
size_t FirstEvent(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& key,
                  const nlohmann::json& value) {
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].value("event", "") == event && trace[i].contains(key) && trace[i][key] == value) return i;
  }
  return trace.size();
}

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
    EXPECT_GT(CountEvents(run.trace, "monster", "state", "hunt"), 0);
    if (run.outcome.won) ++wins;
    if (!run.outcome.won) EXPECT_TRUE(run.outcome.how.starts_with("caught by Monster"));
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

// The index of the first trace entry of `event` with `key` = `value`, or the trace's length.
TEST(MonsterLevels, InTwoRoomsEachRoomsMonsterHuntsInItsTurn) {
  TempFolder folder;
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    MapRun run = PlayMap(folder, "TwoDens", kTwoRooms, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ": " + run.outcome.Line());
    EXPECT_FALSE(run.outcome.TimedOut());
    // In reading order Monster1 guards the crown's room and Monster2 the player's.
    size_t secondRoom = FirstEvent(run.trace, "room", "room", 2);
    EXPECT_LT(FirstEvent(run.trace, "monster", "who", "Monster2"), secondRoom);
    EXPECT_GT(FirstEvent(run.trace, "monster", "who", "Monster1"), secondRoom);
    EXPECT_GT(CountEvents(run.trace, "monster", "state", "hunt"), 0);
    if (!run.outcome.won) continue;
    ++wins;
    EXPECT_EQ(CountEvents(run.trace, "monster", "state", "stopped"), 1);
    EXPECT_EQ(CountEvents(run.trace, "wave", "result", "lost"), 0);
  }
  EXPECT_GT(wins, 0);
}

}  // namespace
}  // namespace tc
