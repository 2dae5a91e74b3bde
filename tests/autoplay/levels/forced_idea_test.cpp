// Every level of the cycle says in its header what its map forces on the player (`// forces: frost
// archer`), and the map's grid must bear it out: no way from the player's start to the crown
// avoids what the level is about. A way is any walk over cells that are not wall, through doors,
// moving to the four neighbours of a cell (a corner between two cells touches both).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <queue>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/maps/level_map.h"
#include "tests/autoplay/levels/map_run.h"

namespace tc {
namespace {

using CellTest = std::function<bool(MapCell)>;

constexpr std::string_view kForcesTag = "// forces:";
// An archer post shoots this far unless the map's header says otherwise (the prefab's range).
constexpr float kArcherRange = 8;

std::vector<MapCell> CellsOf(const LevelMap& map, std::string_view marks) {
  std::vector<MapCell> cells;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      if (marks.find(map.At({x, y})) != std::string_view::npos) cells.push_back({x, y});
    }
  }
  return cells;
}

// Every cell reached from `start` over cells that are not wall and that `open` lets through.
std::vector<bool> Reached(const LevelMap& map, MapCell start, const CellTest& open) {
  std::vector<bool> reached(static_cast<size_t>(map.Width() * map.Height()), false);
  auto index = [&](MapCell cell) { return static_cast<size_t>(cell.y * map.Width() + cell.x); };
  std::queue<MapCell> frontier;
  reached[index(start)] = true;
  frontier.push(start);
  while (!frontier.empty()) {
    MapCell cell = frontier.front();
    frontier.pop();
    for (MapCell step : {MapCell{1, 0}, MapCell{-1, 0}, MapCell{0, 1}, MapCell{0, -1}}) {
      MapCell next{cell.x + step.x, cell.y + step.y};
      if (!map.Contains(next) || reached[index(next)] || map.At(next) == '#' || !open(next)) continue;
      reached[index(next)] = true;
      frontier.push(next);
    }
  }
  return reached;
}

bool WayExists(const LevelMap& map, MapCell from, MapCell to, const CellTest& open) {
  return Reached(map, from, open)[static_cast<size_t>(to.y * map.Width() + to.x)];
}

MapCell Only(const LevelMap& map, char mark) { return CellsOf(map, std::string(1, mark)).front(); }

// Does every way from the player's start to the crown cross a cell that `crossed` accepts?
bool EveryWayCrosses(const LevelMap& map, const CellTest& crossed) {
  return !WayExists(map, Only(map, 'P'), Only(map, 'C'), [&](MapCell cell) { return !crossed(cell); });
}

CellTest IsMark(const LevelMap& map, std::string_view marks) {
  return [&map, marks](MapCell cell) { return marks.find(map.At(cell)) != std::string_view::npos; };
}

// Within an archer's range of a post, in world units between cell centres.
CellTest UnderArchers(const LevelMap& map) {
  float rangeInCells = map.NamedNumber("archer", "range", kArcherRange) / static_cast<float>(map.cell);
  std::vector<MapCell> posts = CellsOf(map, "A");
  return [posts, rangeInCells](MapCell cell) {
    return std::any_of(posts.begin(), posts.end(), [&](MapCell post) {
      return std::hypot(static_cast<float>(post.x - cell.x), static_cast<float>(post.y - cell.y)) <= rangeInCells;
    });
  };
}

// The cells of the rooms a monster stands in: walls and doors split the map into rooms.
CellTest InAMonstersRoom(const LevelMap& map) {
  std::vector<bool> haunted(static_cast<size_t>(map.Width() * map.Height()), false);
  for (MapCell monster : CellsOf(map, "M")) {
    std::vector<bool> room = Reached(map, monster, [&](MapCell cell) { return map.At(cell) != 'D'; });
    for (size_t i = 0; i < room.size(); ++i) haunted[i] = haunted[i] || room[i];
  }
  return [haunted, width = map.Width()](MapCell cell) { return haunted[static_cast<size_t>(cell.y * width + cell.x)]; };
}

// A cell outside any doorway that every way to the crown crosses, from the player's start and from
// every rival's: a gap they all need.
bool OneGapForPlayerAndRivals(const LevelMap& map) {
  MapCell crown = Only(map, 'C');
  std::vector<MapCell> starts = CellsOf(map, "PR");
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      MapCell gap{x, y};
      if (map.At(gap) == '#' || map.At(gap) == 'D' || gap == crown ||
          std::find(starts.begin(), starts.end(), gap) != starts.end())
        continue;
      auto shut = [&](MapCell from) {
        return !WayExists(map, from, crown, [&](MapCell cell) { return !(cell == gap); });
      };
      if (std::all_of(starts.begin(), starts.end(), shut)) return true;
    }
  }
  return false;
}

// What each tag claims, checked on the map's grid.
const std::map<std::string, std::function<bool(const LevelMap&)>, std::less<>>& Claims() {
  static const std::map<std::string, std::function<bool(const LevelMap&)>, std::less<>> claims{
      // Some ground must be dug: no way runs over open floor alone.
      {"dig", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, ".KFLBX+123456789")); }},
      {"door", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "D")); }},
      {"frost", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "F")); }},
      {"light", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "L")); }},
      {"bomb", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "B")); }},
      {"rocket", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "X")); }},
      {"booster", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "+")); }},
      {"tool", [](const LevelMap& map) { return EveryWayCrosses(map, IsMark(map, "T")); }},
      {"archer", [](const LevelMap& map) { return EveryWayCrosses(map, UnderArchers(map)); }},
      {"monster", [](const LevelMap& map) { return EveryWayCrosses(map, InAMonstersRoom(map)); }},
      {"rival-gap", OneGapForPlayerAndRivals},
  };
  return claims;
}

std::vector<std::string> ForcedBy(const std::string& text) {
  std::vector<std::string> tags;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line) && line.rfind("map:", 0) != 0;) {
    if (line.rfind(kForcesTag, 0) != 0) continue;
    std::istringstream words(line.substr(kForcesTag.size()));
    for (std::string tag; words >> tag;) tags.push_back(tag);
  }
  return tags;
}

TEST(ForcedIdea, EveryLevelOfTheCycleForcesWhatItsHeaderClaims) {
  std::vector<std::string> levels = CycleLevels();
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    std::string text = ReadText(GameLevelFile(level));
    LevelMap map = ReadLevelMap(text, level);
    std::vector<std::string> tags = ForcedBy(text);
    EXPECT_FALSE(tags.empty()) << "says nothing of what its map forces";
    for (const std::string& tag : tags) {
      auto claim = Claims().find(tag);
      if (claim == Claims().end()) {
        ADD_FAILURE() << "unknown tag '" << tag << "'";
        continue;
      }
      EXPECT_TRUE(claim->second(map)) << "a way to the crown avoids '" << tag << "'";
    }
  }
}

// The claims themselves, on small maps: one that forces the mark, one with a way round it.
TEST(ForcedIdea, ClaimsTellAForcedMarkFromOneThatCanBePassedBy) {
  struct Case {
    const char* tag;
    const char* forced;
    const char* avoidable;
  };
  const Case cases[] = {
      {"frost", "#####\n#_C_#\n#...#\n##F##\n#...#\n#_P_#\n#####\n",
       "#####\n#_C_#\n#...#\n#.F.#\n#...#\n#_P_#\n#####\n"},
      {"tool", "#####\n#_C_#\n#...#\n##T##\n#...#\n#_P_#\n#####\n",
       "#####\n#_C_#\n#...#\n#_T_#\n#...#\n#_P_#\n#####\n"},
      {"archer", "archer: range 4\nmap:\n#######\n#__C__#\n#.....#\n#A.####\n#.....#\n#__P__#\n#######\n",
       "archer: range 4\nmap:\n#######\n#__C__#\n#.....#\n#A...##\n#.....#\n#__P__#\n#######\n"},
      {"monster", "#####\n#_C_#\n#...#\n##D##\n#_M_#\n#_P_#\n#####\n",
       "#####\n#_C_#\n#...#\n##D##\n#...#\n#_P_#\n#####\n"},
      {"rival-gap", "#######\n#__C__#\n#.....#\n###.###\n#.....#\n#R_P__#\n#######\n",
       "#######\n#__C__#\n#.....#\n#.###.#\n#.....#\n#R___P#\n#######\n"},
      {"door", "#####\n#_C_#\n#...#\n##D##\n#...#\n#_P_#\n#####\n",
       "#####\n#_C_#\n#...#\n#.D.#\n#...#\n#_P_#\n#####\n"},
      {"dig", "#####\n#_C_#\n#...#\n#___#\n#_P_#\n#####\n", "#####\n#_C_#\n#_..#\n#___#\n#_P_#\n#####\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto read = [](const char* rows) {
      std::string text(rows);
      return ReadLevelMap(text.find("map:") == std::string::npos ? "map:\n" + text : text, "case");
    };
    const auto& claim = Claims().at(c.tag);
    EXPECT_TRUE(claim(read(c.forced)));
    EXPECT_FALSE(claim(read(c.avoidable)));
  }
}

}  // namespace
}  // namespace tc
