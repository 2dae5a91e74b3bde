// Level facts come from the level's own file: a map's ground, rooms and marks, a JSON scene's
// ground and characters (through its prefabs), and the cycle from the start-up scene.
#include <gtest/gtest.h>

#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "game/maps/level_map.h"
#include "tests/engine/scene/scene_files.h"
#include "tools/level-report/level_facts.h"

namespace tc {
namespace {

// Builds small levels, most in a temporary assets folder, and compares what the fact readers
// return with counts that can be checked by eye in the text. Maps go through FactsOfMap, or
// through ReadLevelFacts when the name must first be found in the library. JSON scenes go through
// ReadLevelFacts, and the list of levels to play comes from CycleLevels. The libraries are made
// before some of the files are written, so the tests also need files to be looked up at the time
// of the read.
constexpr const char* kTwoRoomsWithCharacters =
    "ground: Grass\n"
    "map:\n"
    "##########\n"
    "#__C__M__#\n"
    "#R.......#\n"
    "#####D####\n"
    "#..K...R.#\n"
    "#___P____#\n"
    "##########\n";

// Gives the loader's message, or an empty string when the level loads. A level wrongly accepted
// therefore fails the caller's search for its text, and an exception of another type passes
// through and fails the test.
std::string LoadMessage(AssetLibrary& assets, const std::string& level) {
  try {
    ReadLevelFacts(assets, level);
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

TEST(LevelFacts, AMapGivesItsGroundRoomsRivalsAndMonsters) {
  LevelFacts facts = FactsOfMap(ReadLevelMap(kTwoRoomsWithCharacters, "x.level"));
  EXPECT_EQ(facts.ground, "Grass");
  EXPECT_EQ(facts.rooms, 2);
  EXPECT_EQ(facts.rivals, 2);
  EXPECT_EQ(facts.monsters, 1);
}

TEST(LevelFacts, ALevelFileIsReadAsTheGameLoadsIt) {
  AssetsFolder assets;
  std::filesystem::create_directories(assets.Path() / "levels");
  // Without a "ground:" line the map falls back to Sand, which is checked below.
  WriteFile(assets.Path() / "levels/Small.level", "map:\n#####\n#_C_#\n#.P.#\n#####\n");
  AssetLibrary library(assets.Path());
  LevelFacts small = ReadLevelFacts(library, "Small");
  EXPECT_EQ(small.ground, "Sand");
  EXPECT_EQ(small.rooms, 1);
  EXPECT_EQ(small.rivals, 0);

  // What the game would refuse to load is refused here with the loader's own message.
  WriteFile(assets.Path() / "levels/Open.level", "map:\n#####\n#_C_.\n#.P.#\n#####\n");
  EXPECT_NE(LoadMessage(library, "Open").find("Open.level:3:5: the map is not closed by walls"), std::string::npos);
  EXPECT_NE(LoadMessage(library, "Nowhere").find("Nowhere.json: cannot be read"), std::string::npos);
}

TEST(LevelFacts, AJsonSceneCountsItsCharactersThroughItsPrefabs) {
  AssetsFolder assets;
  assets.WritePrefab("rival", R"({"name": "Rival", "components": [{"type": "Enemy"}]})");
  assets.WritePrefab("den", R"({"name": "Den", "children": [{"name": "Beast", "components": [{"type": "Monster"}]},
                                                            {"prefab": "rival"}]})");
  assets.WriteScene("Arena", R"({"objects": [
    {"name": "TerrainController", "components": [{"type": "TerrainController", "Type": "Stone"}]},
    {"prefab": "rival", "name": "Rival1"},
    {"name": "Rooms", "children": [{"prefab": "den", "name": "Den1"}]}]})");
  AssetLibrary library(assets.Path());
  // Rival1 is one rival. Den1, nested under Rooms, brings Beast and, through a prefab inside a
  // prefab, a second rival: two rivals and one monster. Rooms stays unset because a scene has no
  // map to count them in.
  LevelFacts arena = ReadLevelFacts(library, "Arena");
  EXPECT_EQ(arena.ground, "Stone");
  EXPECT_FALSE(arena.rooms);
  EXPECT_EQ(arena.rivals, 2);
  EXPECT_EQ(arena.monsters, 1);

  assets.WriteScene("Plain", R"({"objects": [{"name": "Nothing"}]})");
  // A scene without a TerrainController has an empty ground, not the Sand a map gets.
  EXPECT_EQ(ReadLevelFacts(library, "Plain").ground, "");
}

TEST(LevelFacts, TheCycleIsTheStartUpManagersSceneNames) {
  AssetsFolder assets;
  AssetLibrary library(assets.Path());
  assets.WriteScene("Boot", R"({"objects": [{"name": "GlobalGameManager",
    "components": [{"type": "GlobalGameManager", "_sceneNames": ["Tutorial", "RoomOne", "Arena"]}]}]})");
  EXPECT_EQ(CycleLevels(library), (std::vector<std::string>{"Tutorial", "RoomOne", "Arena"}));

  for (const std::string boot :
       {R"({"objects": [{"name": "Empty"}]})",
        R"({"objects": [{"components": [{"type": "GlobalGameManager", "_sceneNames": []}]}]})",
        R"({"objects": [{"components": [{"type": "GlobalGameManager", "_sceneNames": [3]}]}]})"}) {
    // Boot is overwritten under the same library, so a reader that held on to the first Boot would
    // return its three names and not throw.
    assets.WriteScene("Boot", boot);
    EXPECT_THROW(CycleLevels(library), LoadError) << boot;
  }
}

}  // namespace
}  // namespace tc
