// End to end with rivals: the bot plays small maps with rival bots in them, from the boot scene,
// and the level line and the trace say how each race ended.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr double kMaxSecondsPerLevel = 150;

// Level names and their map texts, in the order of the cycle.
using Maps = std::vector<std::pair<std::string, std::string>>;

// The game's own assets with these maps as the whole level cycle, in a folder of the test's own.
class MapAssets {
 public:
  explicit MapAssets(const Maps& maps) {
    for (const auto& entry : std::filesystem::directory_iterator(RunnerOptions::DefaultAssetsFolder())) {
      std::string name = entry.path().filename().string();
      if (name == "levels" || name == "scenes") continue;
      std::filesystem::create_directory_symlink(entry.path(), _folder / name);
    }
    std::filesystem::create_directories(_folder / "levels");
    std::filesystem::create_directories(_folder / "scenes");
    nlohmann::json names = nlohmann::json::array();
    for (const auto& [name, text] : maps) {
      std::ofstream(_folder / "levels" / (name + ".level")) << text;
      names.push_back(name);
    }
    nlohmann::json boot = {
        {"name", "Boot"},
        {"objects",
         {{{"name", "GlobalGameManager"}, {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", names}}}}}}}};
    std::ofstream(_folder / "scenes" / "Boot.json") << boot.dump(1);
  }
  const std::filesystem::path& Path() const { return _folder.Path(); }

 private:
  TempFolder _folder;
};

struct Race {
  std::vector<LevelOutcome> outcomes;
  std::vector<nlohmann::json> trace;
};

Race PlayOneLevel(const MapAssets& assets, std::uint64_t seed = 1) {
  RunnerOptions options;
  options.assetsFolder = assets.Path();
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene("Boot", &error)) << error;
  LevelSession session(runner);
  Race race;
  race.outcomes = session.Play(1, kMaxSecondsPerLevel);
  race.trace = runner.GetPlatform().Trace().Entries();
  return race;
}

std::vector<nlohmann::json> EventsOf(const Race& race, const std::string& event) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& entry : race.trace) {
    if (entry.value("event", "") == event) found.push_back(entry);
  }
  return found;
}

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
  MapAssets assets(Maps{{"CrownRace", kRivalBesideTheCrown}});
  Race race = PlayOneLevel(assets);
  ASSERT_EQ(race.outcomes.size(), 1u);
  const LevelOutcome& outcome = race.outcomes[0];
  EXPECT_FALSE(outcome.won) << outcome.Line();
  EXPECT_EQ(outcome.how, "a rival took the crown") << outcome.Line();
  std::vector<nlohmann::json> crowns = EventsOf(race, "crown");
  ASSERT_EQ(crowns.size(), 1u);
  EXPECT_EQ(crowns[0].value("who", ""), "Rival1");
  std::vector<nlohmann::json> ends = EventsOf(race, "end");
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
  MapAssets assets(Maps{{"TwoRooms", kTwoRoomsTwoRivals}});
  Race race = PlayOneLevel(assets);
  ASSERT_EQ(race.outcomes.size(), 1u);
  const LevelOutcome& outcome = race.outcomes[0];
  EXPECT_TRUE(outcome.won) << outcome.Line();
  EXPECT_EQ(outcome.how, "took the crown") << outcome.Line();
  std::vector<nlohmann::json> rooms = EventsOf(race, "room");
  ASSERT_FALSE(rooms.empty());
  EXPECT_EQ(rooms.front().value("who", ""), "Player");
  // Every fight the player was in, it won.
  for (const nlohmann::json& fight : EventsOf(race, "fight")) EXPECT_NE(fight.value("loser", ""), "Player") << fight;
}

}  // namespace
}  // namespace tc
