// End to end: the bot plays levels written as maps, through keys and doors, and the trace tells
// the story in order.
#include <gtest/gtest.h>

#include "tests/autoplay/levels/map_run.h"
#include "tests/game/maps/example_maps.h"

namespace tc {
namespace {

// Three rooms on stone: across to the right through a door in a side wall, then up.
constexpr const char* kThreeRoomsOnStone =
    "ground: Stone\n"
    "map:\n"
    "###########\n"
    "#___C_____#\n"
    "#.........#\n"
    "#.........#\n"
    "#######D###\n"
    "#....#....#\n"
    "#.K..D..K.#\n"
    "#....#....#\n"
    "#_P__#....#\n"
    "###########\n";

// The events of the trace, "event:room" style, leaving out the stamps.
std::vector<std::string> Story(const std::vector<nlohmann::json>& trace) {
  std::vector<std::string> story;
  for (const nlohmann::json& entry : trace) {
    std::string line = entry["event"].get<std::string>();
    if (entry.contains("room")) line += ":" + std::to_string(entry["room"].get<int>());
    story.push_back(line);
  }
  return story;
}

TEST(MapLevels, TwoRoomsAreWonThroughKeyDoorAndRoomInThatOrder) {
  TempFolder folder;
  MapRun run = PlayMap(folder, "TwoRooms", kTwoRoomMap);
  EXPECT_TRUE(run.outcome.won) << run.outcome.Line();
  EXPECT_EQ(run.outcome.scene, "TwoRooms");
  EXPECT_EQ(Story(run.trace), (std::vector<std::string>{"key", "door:2", "room:2", "crown", "end"}));
  EXPECT_EQ(run.trace.back()["result"], "won");
  EXPECT_EQ(run.trace.back()["how"], "took the crown");
}

TEST(MapLevels, ThreeRoomsOnStoneAreWonDoorAfterDoor) {
  TempFolder folder;
  MapRun run = PlayMap(folder, "ThreeRooms", kThreeRoomsOnStone);
  EXPECT_TRUE(run.outcome.won) << run.outcome.Line();
  EXPECT_EQ(Story(run.trace),
            (std::vector<std::string>{"key", "door:2", "room:2", "key", "door:3", "room:3", "crown", "end"}));
}

TEST(MapLevels, OneSeedGivesTheSameTraceTwice) {
  TempFolder folder;
  MapRun a = PlayMap(folder, "TwoRooms", kTwoRoomMap, 5);
  MapRun b = PlayMap(folder, "TwoRooms", kTwoRoomMap, 5);
  ASSERT_FALSE(a.trace.empty());
  EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
}  // namespace tc
