// The cycle's levels play as their ideas intend: no rival starts on top of the player, and the
// seeds that once showed a level's design fault now play it the way it was meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "game/maps/level_map.h"
#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

std::vector<MapCell> CellsOf(const LevelMap& map, char mark) {
  std::vector<MapCell> cells;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      if (map.At({x, y}) == mark) cells.push_back({x, y});
    }
  }
  return cells;
}

// A rival this near the player's start fights it before a newcomer has found the controls.
constexpr int kNearestRivalStart = 3;

TEST(CycleDesign, EveryRivalStartsClearOfThePlayer) {
  for (const auto& entry : std::filesystem::directory_iterator(RunnerOptions::DefaultAssetsFolder() / "levels")) {
    SCOPED_TRACE(entry.path().filename().string());
    LevelMap map = ReadLevelMap(ReadText(entry.path()), entry.path().string());
    for (MapCell player : CellsOf(map, 'P')) {
      for (MapCell rival : CellsOf(map, 'R')) {
        int apart = std::max(std::abs(rival.x - player.x), std::abs(rival.y - player.y));
        EXPECT_GE(apart, kNearestRivalStart) << "a rival starts at column " << rival.x + 1 << ", row " << rival.y + 1;
      }
    }
  }
}

// A level brings in at most this many kinds of thing the cycle has not shown before (a key with its
// door, a booster with the tool, a monster with the bomb that knocks it down), beside at most this
// many it has, so each is met nearly alone before a level combines it with others.
constexpr size_t kMostNewKindsALevel = 2;
constexpr size_t kMostKnownKindsBesideNewOnes = 2;

TEST(CycleDesign, EachKindOfThingIsMetNearlyAloneBeforeLevelsCombineIt) {
  // Walls, ground, open floor, the start, the crown and tutorial pointers are in every level.
  constexpr std::string_view kEverywhere = "#._PC123456789";
  // Keys and doors are the frame of every level past the first rooms, not a thing combined.
  constexpr std::string_view kFrame = "KD";
  std::set<char> seen;
  for (const std::string& level : CycleLevels()) {
    LevelMap map = ReadLevelMap(ReadText(GameLevelFile(level)), level);
    std::set<char> brought;
    std::set<char> known;
    for (const std::string& row : map.rows) {
      for (char mark : row) {
        if (kEverywhere.find(mark) != std::string_view::npos) continue;
        if (!seen.contains(mark)) {
          brought.insert(mark);
        } else if (kFrame.find(mark) == std::string_view::npos) {
          known.insert(mark);
        }
      }
    }
    EXPECT_LE(brought.size(), kMostNewKindsALevel)
        << level << " brings in " << std::string(brought.begin(), brought.end()) << " at once";
    if (!brought.empty()) {
      EXPECT_LE(known.size(), kMostKnownKindsBesideNewOnes)
          << level << " brings in " << std::string(brought.begin(), brought.end()) << " among "
          << std::string(known.begin(), known.end());
    }
    seen.insert(brought.begin(), brought.end());
  }
}

struct DesignCase {
  const char* level;
  std::uint64_t seed;
  const char* intent;
  std::function<bool(const MapRun&)> playsAsIntended;
};

bool PlayerTrapHitARival(const MapRun& run, const std::string& kind) {
  for (const nlohmann::json& trap : run.Events("trap")) {
    if (trap["who"] == "Player" && trap["kind"] == kind && !trap["hit"].empty()) return true;
  }
  return false;
}

const DesignCase kDesignCases[] = {
    {"DeepVault", 5, "a race through every vault, not won by one frost at the start",
     [](const MapRun& run) { return run.outcome.how == "took the crown"; }},
    {"FrostRace", 1, "a frost trap on the player's way catches a rival",
     [](const MapRun& run) { return PlayerTrapHitARival(run, "Frost"); }},
    {"RocketRidge", 1, "the first room's booster is the player's to take",
     [](const MapRun& run) {
       return run.FirstEvent("booster", "who", "Player") < run.FirstEvent("room", "who", "Player");
     }},
};

TEST(CycleDesign, EachLevelPlaysAsItsIdeaIntends) {
  for (const DesignCase& c : kDesignCases) {
    SCOPED_TRACE(std::string(c.level) + ": " + c.intent);
    TempFolder folder;
    MapRun run = PlayMap(folder, c.level, ReadText(GameLevelFile(c.level)), c.seed);
    EXPECT_TRUE(c.playsAsIntended(run)) << run.outcome.Line();
  }
}

}  // namespace
}  // namespace tc
