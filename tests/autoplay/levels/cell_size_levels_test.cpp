// End to end: the cycle's two-room levels played at every cell size a map may give, one seed each.
// A doorway is as wide as the characters need at any size, and it stays open until they are through.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runner/headless_runner.h"
#include "game/maps/level_map.h"
#include "game/maps/map_rooms.h"
#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

// The maps of the cycle, in playing order, that hold exactly two rooms.
std::vector<std::string> TwoRoomLevelsOfTheCycle() {
  std::ifstream bootFile(RunnerOptions::DefaultAssetsFolder() / "scenes" / "Boot.json");
  nlohmann::json boot = nlohmann::json::parse(bootFile);
  std::vector<std::string> levels;
  for (const nlohmann::json& object : boot["objects"]) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      for (const nlohmann::json& name : component.value("_sceneNames", nlohmann::json::array())) {
        std::filesystem::path file = GameLevelFile(name.get<std::string>());
        if (!std::filesystem::exists(file)) continue;
        if (FindRooms(ReadLevelMap(ReadText(file), file.string())).count == 2) levels.push_back(name);
      }
    }
  }
  return levels;
}

// The map's text with its header saying `cell: size`.
std::string WithCellSize(const std::string& text, int size) {
  std::istringstream lines(text);
  std::string line;
  std::string out;
  bool inMap = false;
  while (std::getline(lines, line)) {
    if (!inMap && line.starts_with("cell:")) continue;
    if (!inMap && line == "map:") {
      out += "cell: " + std::to_string(size) + "\n";
      inMap = true;
    }
    out += line + "\n";
  }
  return out;
}

class CellSizeLevels : public testing::TestWithParam<std::tuple<std::string, int>> {};

// Every door the player opens, it walks through (it may slip through one a rival opened as well),
// and the level is decided well before time runs out.
TEST_P(CellSizeLevels, ThePlayerPassesEveryDoorItOpensAndTheLevelIsDecided) {
  const auto& [level, cell] = GetParam();
  TempFolder folder;
  MapRun run = PlayMap(folder, level, WithCellSize(ReadText(GameLevelFile(level)), cell));
  EXPECT_FALSE(run.outcome.TimedOut()) << run.outcome.Line();
  int opened = run.CountEvents("door", "who", "Player");
  int entered = run.CountEvents("room", "who", "Player");
  bool tookTheCrown = run.outcome.how == "took the crown";
  // A level decided another way (the last rival out) may end with the player under a door it has
  // only just opened.
  EXPECT_GE(entered + (tookTheCrown ? 0 : 1), opened) << run.outcome.Line();
  if (tookTheCrown) EXPECT_EQ(entered, 1);
}

INSTANTIATE_TEST_SUITE_P(Cycle, CellSizeLevels,
                         testing::Combine(testing::ValuesIn(TwoRoomLevelsOfTheCycle()),
                                          testing::Range(LevelMap::kSmallestCell, LevelMap::kLargestCell + 1)),
                         [](const testing::TestParamInfo<CellSizeLevels::ParamType>& info) {
                           return std::get<0>(info.param) + "Cell" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tc
