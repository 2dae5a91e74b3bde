// End to end: the bot plays levels written as maps, through keys and doors, and the trace tells
// the story in order.
#include <gtest/gtest.h>

#include <fstream>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr double kMaxSecondsPerLevel = 120;

constexpr const char* kTwoRooms =
    "ground: Dirt\n"
    "map:\n"
    "##########\n"
    "#__C_____#\n"
    "#........#\n"
    "#####D####\n"
    "#..K.....#\n"
    "#___P____#\n"
    "##########\n";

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

struct MapRun {
  LevelOutcome outcome;
  std::vector<nlohmann::json> trace;
};

MapRun PlayMap(const TempFolder& folder, const std::string& name, const std::string& text, std::uint64_t seed = 1) {
  std::filesystem::path file = folder / (name + ".level");
  std::ofstream(file) << text;
  RunnerOptions options;
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  LevelSession session(runner);
  std::vector<LevelOutcome> outcomes = session.Play(1, kMaxSecondsPerLevel);
  MapRun run;
  if (!outcomes.empty()) run.outcome = outcomes.front();
  run.trace = runner.GetPlatform().Trace().Entries();
  return run;
}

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
  MapRun run = PlayMap(folder, "TwoRooms", kTwoRooms);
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
  MapRun a = PlayMap(folder, "TwoRooms", kTwoRooms, 5);
  MapRun b = PlayMap(folder, "TwoRooms", kTwoRooms, 5);
  ASSERT_FALSE(a.trace.empty());
  EXPECT_EQ(a.trace, b.trace);
}

}  // namespace
}  // namespace tc
