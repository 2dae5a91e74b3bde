// End to end: the bot plays levels with room monsters over several seeds — the monsters hunt it,
// and it keeps clear of them well enough to win.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr double kMaxSecondsPerLevel = 120;

// The game's own assets with a boot scene that plays only `level`, written as a map.
class MonsterLevelAssets {
 public:
  MonsterLevelAssets(const std::string& name, const std::string& map) {
    namespace fs = std::filesystem;
    fs::path source = RunnerOptions::DefaultAssetsFolder();
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      if (entry.path().filename() == "scenes" || entry.path().filename() == "levels") continue;
      fs::create_directory_symlink(entry.path(), _folder / entry.path().filename());
    }
    fs::create_directories(_folder / "scenes");
    fs::create_directories(_folder / "levels");
    std::ofstream(_folder / "levels" / (name + ".level")) << map;
    nlohmann::json boot = {{"name", "Boot"},
                           {"objects",
                            {{{"name", "GlobalGameManager"},
                              {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", {name}}}}}}}}};
    std::ofstream(_folder / "scenes" / "Boot.json") << boot.dump(2);
  }
  const std::filesystem::path& Path() const { return _folder.Path(); }

 private:
  TempFolder _folder;
};

struct MonsterRun {
  LevelOutcome outcome;
  std::vector<nlohmann::json> trace;
};

MonsterRun PlayOnce(const MonsterLevelAssets& assets, std::uint64_t seed) {
  RunnerOptions options;
  options.assetsFolder = assets.Path();
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene("Boot", &error)) << error;
  LevelSession session(runner);
  std::vector<LevelOutcome> outcomes = session.Play(1, kMaxSecondsPerLevel);
  MonsterRun run;
  if (!outcomes.empty()) run.outcome = outcomes.front();
  run.trace = runner.GetPlatform().Trace().Entries();
  return run;
}

int CountEvents(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& key,
                const std::string& value) {
  int count = 0;
  for (const nlohmann::json& entry : trace) {
    if (entry.value("event", "") == event && entry.value(key, "") == value) ++count;
  }
  return count;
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

TEST(AutoplayMonsters, MonstersHuntTheBotAndItWinsOnSomeSeeds) {
  MonsterLevelAssets assets("Hunted", kOneRoom);
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    MonsterRun run = PlayOnce(assets, seed);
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
size_t FirstEvent(const std::vector<nlohmann::json>& trace, const std::string& event, const std::string& key,
                  const nlohmann::json& value) {
  for (size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].value("event", "") == event && trace[i].contains(key) && trace[i][key] == value) return i;
  }
  return trace.size();
}

TEST(AutoplayMonsters, InTwoRoomsEachRoomsMonsterHuntsInItsTurn) {
  MonsterLevelAssets assets("TwoDens", kTwoRooms);
  int wins = 0;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    MonsterRun run = PlayOnce(assets, seed);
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
