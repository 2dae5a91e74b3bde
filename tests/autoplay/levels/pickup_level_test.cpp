// End to end: the bot plays a map with every kind of pickup, a monster and a rival; the trace
// shows it taking boosters and upgrades and setting traps off, and the run is heard digging.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "autoplay/level_session.h"
#include "engine/audio/audio_mixdown.h"
#include "engine/audio/audio_system.h"
#include "engine/platform/platform.h"
#include "engine/runner/headless_runner.h"
#include "tests/autoplay/levels/map_run.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Traps and boosters lie on the way from the start to the crown; the upgrade and a second booster
// lie a little off it, an archer post covers the last stretch, a monster guards the start and a
// rival races the bot from beside it.
constexpr const char* kPickupMap = R"(// Every pickup kind on one way to the crown.
ground: Grass
boosters: 3 2
rivals: 4
frost: damage 1 radius 3
archer: range 8 period 2
map:
###########
#____C____#
#.........#
#....F....#
#..A......#
#....B..T.#
#.........#
#..+.+....#
#....L....#
#.........#
#....X....#
#.......M.#
#.........#
#_R__P____#
###########
)";

class PickupLevelTest : public testing::Test {
 protected:
  PickupLevelTest() {
    std::filesystem::create_directories(_assets / "levels");
    for (const char* shared : {"prefabs", "sounds", "materials.json", "scenes"}) {
      std::filesystem::create_symlink(RunnerOptions::DefaultAssetsFolder() / shared, _assets / shared);
    }
    std::ofstream(_assets / "levels" / "Pickups.level") << kPickupMap;
  }

  TempFolder _assets;
  TempFolder _data;
};

// The loudness of the track over the `seconds` before `time`.
double LoudnessBefore(const std::vector<float>& track, int sampleRate, double time, double seconds) {
  auto last = static_cast<size_t>(time * sampleRate);
  auto first = static_cast<size_t>(std::max(0.0, time - seconds) * sampleRate);
  double sum = 0;
  size_t count = 0;
  for (size_t i = first; i < last && i < track.size(); ++i, ++count) sum += double(track[i]) * track[i];
  return count ? std::sqrt(sum / double(count)) : 0;
}

TEST_F(PickupLevelTest, TheBotTakesBoostersAndUpgradesSetsTrapsOffAtAMonsterDodgesArrowsAndIsHeardDigging) {
  RunnerOptions options;
  options.assetsFolder = _assets.Path();
  options.dataFolder = _data.Path();
  HeadlessRunner runner(options);
  AudioMixdown mixdown;
  runner.GetEngine().Module<AudioSystem>().SetOutput(&mixdown);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Pickups", &error)) << error;
  LevelSession session(runner);
  std::vector<LevelOutcome> outcomes = session.Play(1, 120);
  runner.GetEngine().Module<AudioSystem>().SetOutput(nullptr);
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_TRUE(outcomes[0].won) << outcomes[0].Line();

  const std::vector<nlohmann::json>& trace = runner.GetPlatform().Trace().Entries();
  std::vector<nlohmann::json> boosters = EventsIn(trace, "booster");
  ASSERT_GE(boosters.size(), 2u);
  EXPECT_EQ(boosters[0].value("who", ""), "Player");
  EXPECT_EQ(boosters[1].value("level", 0) - boosters[0].value("level", 0), boosters[1].value("amount", 0));
  std::vector<nlohmann::json> upgrades = EventsIn(trace, "upgrade");
  ASSERT_EQ(upgrades.size(), 1u);
  EXPECT_EQ(upgrades[0].value("toolLevel", 0), 1);
  std::set<std::string> kinds;
  for (const auto& trap : EventsIn(trace, "trap")) kinds.insert(trap.value("kind", ""));
  EXPECT_GE(kinds.size(), 3u);
  EXPECT_EQ(EventsIn(trace, "rocket").size(), kinds.count("Rocket"));
  // The rocket goes for the monster of the player's room and knocks it down.
  std::vector<nlohmann::json> rockets = EventsIn(trace, "rocket");
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_EQ(rockets[0]["target"], "Monster1");
  // The post shoots at whoever passes nearest, and the bot keeps out from under most arrows.
  std::vector<nlohmann::json> arrows = EventsIn(trace, "arrow");
  EXPECT_GE(arrows.size(), 3u);
  size_t playerHits = 0;
  for (const auto& arrow : arrows) {
    for (const auto& who : arrow["hit"]) playerHits += who == "Player" ? 1 : 0;
  }
  EXPECT_LT(playerHits * 2, arrows.size());

  // Every pickup is dug up to: the digging is heard just before it is taken.
  std::vector<float> track = mixdown.Mix();
  for (const auto& entry : trace) {
    std::string event = entry.value("event", "");
    // A rocket is set off where it lies and lands later, elsewhere: its launch is the moment.
    bool setOff = event == "booster" || event == "rocket" || (event == "trap" && entry.value("kind", "") != "Rocket");
    if (!setOff) continue;
    SCOPED_TRACE(entry.dump());
    EXPECT_GT(LoudnessBefore(track, mixdown.SampleRate(), entry.value("time", 0.0), 0.4), 0.01);
  }
}

}  // namespace
}  // namespace tc
