// LevelFacts: what a level is made of — its ground, rooms, rivals and monsters — read from its file
// without playing it, and the cycle of levels the start-up scene plays.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tc {

class AssetLibrary;
struct LevelMap;

struct LevelFacts {
  // Empty when the file does not say.
  std::string ground;
  std::optional<int> rooms;
  std::optional<int> rivals;
  std::optional<int> monsters;
};

// Throws a LoadError when the map's rooms do not hold together.
LevelFacts FactsOfMap(const LevelMap& map);

// Throws a LoadError with the loader's message for a level the game could not load.
LevelFacts ReadLevelFacts(AssetLibrary& assets, const std::string& level);

// The `_sceneNames` of the start-up scene's global manager, in playing order; throws a LoadError
// when the start-up scene has none.
std::vector<std::string> CycleLevels(AssetLibrary& assets);

}  // namespace tc
