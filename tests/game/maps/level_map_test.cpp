// Level maps: what the reader and the builder accept, and the one message each fault gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/runner/headless_runner.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "engine/ui/ui_text.h"
#include "game/maps/level_map.h"
#include "game/maps/map_legend.h"
#include "game/maps/map_rooms.h"
#include "game/maps/map_scene.h"
#include "game/ui/game_ui.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/maps/example_maps.h"

namespace tc {
namespace {

// Runs the reader and then the builder, because either may refuse a map, and returns the message
// of the first fault. An accepted map gives an empty string, which matches none of the expected
// messages. Exceptions other than LoadError pass through and fail the test.
std::string MessageFor(const std::string& text) {
  try {
    BuildLevelScene(ReadLevelMap(text, "x.level"));
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

// For maps that must be accepted: a LoadError is not caught here and fails the calling test.
nlohmann::json SceneOf(const std::string& text) { return BuildLevelScene(ReadLevelMap(text, "x.level")); }

// Looks through the given list only, not through the children of its objects, and returns the
// first match or null. The pointer leads into the caller's JSON, so that scene must outlive it.
const nlohmann::json* ObjectNamed(const nlohmann::json& objects, const std::string& name) {
  for (const nlohmann::json& object : objects) {
    if (object.value("name", "") == name) return &object;
  }
  return nullptr;
}

TEST(LevelMap, HeaderAndRowsAreRead) {
  LevelMap map = ReadLevelMap(
      "// note\n\nground: Stone\ncell: 3\ntutorial: yes\nrivals: 2, 5 7\nmap:\n###\n#P#\n###\n\n", "x.level");
  // The header above mixes what the reader has to cope with: a comment, blank lines, a list split
  // by both comma and space, and blank lines after the last row, which add nothing to the height.
  EXPECT_EQ(map.ground, TerrainType::Stone);
  EXPECT_EQ(map.cell, 3);
  EXPECT_TRUE(map.tutorial);
  EXPECT_EQ(map.WholeNumbers("rivals"), (std::vector<int>{2, 5, 7}));
  // A key the header leaves out reads as an empty list, not as a fault.
  EXPECT_TRUE(map.WholeNumbers("boosters").empty());
  EXPECT_EQ(map.Width(), 3);
  EXPECT_EQ(map.Height(), 3);
  EXPECT_EQ(map.At({1, 1}), 'P');
  EXPECT_EQ(map.PlaceOf({1, 1}).line, 9);
}

// The idea is the first unbroken run of comment lines, trimmed and joined by single spaces. Blank
// lines before it are skipped, a blank line after it ends it, and a header line before any comment
// means there is no idea.
TEST(LevelMap, TheCommentTheFileOpensWithIsTheLevelsIdeaInOneLine) {
  struct Case {
    const char* header;
    const char* idea;
  };
  const Case cases[] = {{"// Dig down.\n//   Then up.  \nground: Sand\n", "Dig down. Then up."},
                        {"\n// After a blank line.\n\n// A later note.\n", "After a blank line."},
                        {"ground: Sand\n// Not at the top.\n", ""},
                        {"//\n// Empty first line.\n", "Empty first line."},
                        {"", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(ReadLevelMap(std::string(c.header) + "map:\n###\n#P#\n###\n", "x.level").idea, c.idea);
  }
}

// Every level of the cycle opens with a card that says what it is about.
TEST(LevelMap, EveryLevelOfTheCycleHasAnIdea) {
  // Reads the levels from the source tree, so a new .level file placed directly in this folder is
  // checked without being listed here.
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TC_SOURCE_ASSETS) / "levels")) {
    if (entry.path().extension() != ".level") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    // The empty braces make the end-of-stream iterator, so the string takes the whole file.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The idea comes from the reader alone; no scene is built for this check.
    EXPECT_FALSE(ReadLevelMap(text, entry.path().string()).idea.empty());
  }
}

TEST(LevelMap, DefaultsAreSandTwoUnitCellsAndNoTutorial) {
  // The map has no crown, which the reader lets pass; a missing 'C' is refused only when the scene
  // is built.
  LevelMap map = ReadLevelMap("map:\n###\n#P#\n###\n", "x.level");
  EXPECT_EQ(map.ground, TerrainType::Sand);
  EXPECT_EQ(map.cell, 2);
  EXPECT_FALSE(map.tutorial);
}

TEST(LevelMap, EveryFaultIsOneMessageAtItsPlace) {
  struct Case {
    const char* fault;
    std::string text;
    std::string message;
  };
  // The smallest sound map: one closed room with a player and a crown. Cases that put a header
  // before it therefore have the header as their only fault.
  const std::string closed = "#####\n#_C_#\n#.P.#\n#####\n";
  const Case cases[] = {
      {"unknown key", "colour: red\nmap:\n" + closed, "x.level:1:1: unknown header key 'colour'"},
      {"bad ground", "ground: Mud\nmap:\n" + closed, "x.level:1:9: ground is Sand, Grass, Dirt or Stone, not 'Mud'"},
      {"cell too big", "cell: 5\nmap:\n" + closed, "x.level:1:7: cell is a whole number"},
      {"tutorial not yes or no", "tutorial: maybe\nmap:\n" + closed, "x.level:1:11: tutorial is yes or no"},
      {"key set twice", "cell: 2\ncell: 3\nmap:\n" + closed, "x.level:2:1: 'cell' is set twice"},
      {"not a header line", "hello\nmap:\n" + closed, "x.level:1:1: expected 'key: value'"},
      // The file's bytes never reach the terminal raw, and a huge line is quoted in part.
      {"control bytes", "ground: \x1b[31mRed\x07\nmap:\n" + closed,
       "x.level:1:9: ground is Sand, Grass, Dirt or Stone, not '\\x1b[31mRed\\x07'"},
      {"broken UTF-8", "ground: \xC3(\xC2\x85\nmap:\n" + closed, "not '\\xc3(\\xc2\\x85'"},
      {"a key of control bytes", "\x1b]0;x\x07: 1\nmap:\n" + closed,
       "x.level:1:1: unknown header key '\\x1b]0;x\\x07'"},
      {"a line far longer than a message", std::string(250000, 'x') + "\nmap:\n" + closed,
       "x.level:1:1: expected 'key: value' or 'map:', not '" + std::string(60, 'x') + "'..."},
      // Found by fuzzing: a lone lead byte read past the end of its one-character quote.
      {"a map character that starts a long UTF-8 sequence", "map:\n#####\n#_C\xF0#\n#.P.#\n#####\n",
       "x.level:3:4: unknown map character '\\xf0'"},
      {"a map character that is a control byte", "map:\n#####\n#_C\x1b#\n#.P.#\n#####\n",
       "x.level:3:4: unknown map character '\\x1b'"},
      {"no map line", "ground: Sand\n", "x.level:2:1: no 'map:' line"},
      {"no rows", "map:\n\n", "x.level:3:1: the map has no rows"},
      {"rows of two lengths", "map:\n#####\n#_C_#\n#.P.##\n#####\n", "x.level:4:6: this row is 6 characters long"},
      {"unknown character", "map:\n#####\n#_C?#\n#.P.#\n#####\n", "x.level:3:4: unknown map character '?'"},
      {"not closed", "map:\n#####\n#_C_.\n#.P.#\n#####\n", "x.level:3:5: the map is not closed by walls"},
      {"no player", "map:\n#####\n#_C_#\n#...#\n#####\n", "x.level:2:1: no 'P'"},
      {"two players", "map:\n#####\n#PC_#\n#.P.#\n#####\n", "x.level:4:3: a second 'P'"},
      {"no crown", "map:\n#####\n#___#\n#.P.#\n#####\n", "x.level:2:1: no 'C'"},
      {"two crowns", "map:\n#####\n#CC_#\n#.P.#\n#####\n", "x.level:3:3: a second 'C'"},
      {"crown in the first room", "map:\n#####\n#...#\n##D##\n#K_C#\n#.P.#\n#####\n",
       "x.level:5:4: the crown stands in room 1; it belongs in the last room, room 2"},
      {"no key before a door", "map:\n#####\n#_C_#\n##D##\n#.P.#\n#####\n",
       "x.level:4:3: room 1 has a door onward and no key"},
      {"door joining one room to itself", "map:\n#####\n#_C_#\n#.D.#\n#KP.#\n#####\n",
       "x.level:4:3: a door must sit in a wall and join exactly two rooms"},
      {"room no door reaches", "map:\n#####\n#_C_#\n#####\n#.P.#\n#####\n",
       "x.level:3:2: rooms not chained by doors: no door leads into this room"},
      {"room with doors to two rooms", "map:\n#######\n#_#_C_#\n#D###D#\n#..K..#\n#..P..#\n#######\n",
       "rooms not chained by doors: room 1 has doors to two other rooms"},
      {"five rooms", "map:\n#####\n#_C_#\n##D##\n#.K.#\n##D##\n#.K.#\n##D##\n#.K.#\n##D##\n#KP.#\n#####\n",
       "x.level:3:2: more than four rooms"},
      {"more rival values than rivals", "rivals: 1 2\nmap:\n" + closed,
       "x.level:1:9: rivals gives 2 values for 0 'R' marks"},
      {"two start levels for one player", "player: 2 3\nmap:\n" + closed,
       "x.level:1:9: player gives 2 values for 1 'P' marks"},
      {"a player who starts dead", "player: 0\nmap:\n" + closed, "x.level:1:9: player takes whole numbers from 1"},
      {"a hint too long for the screen", "hint: " + std::string(61, 'a') + "\nmap:\n" + closed,
       "x.level:1:7: hint is at most 60 characters long, not 61"},
      {"pointers outside a tutorial", "map:\n#####\n#_C_#\n#1P.#\n#####\n",
       "x.level:4:2: tutorial pointers belong in tutorial maps"},
      {"a pointer skipped", "tutorial: yes\nmap:\n#####\n#_C_#\n#2P.#\n#####\n",
       "x.level:5:2: pointer 2 comes without pointer 1"},
      {"too big for the phone",
       "cell: 4\nmap:\n" + std::string(64, '#') + "\n" +
           [] {
             // Builds 70 rows of 64 characters plus a line break between two full walls, making 64
             // by 72 cells, or 256 by 288 units at cell 4. The top inner row is open floor and the
             // rest is ground, all one room.
             std::string rows;
             for (int i = 0; i < 70; ++i) rows += "#" + std::string(62, i == 0 ? '_' : '.') + "#\n";
             // Index 3 lies in the top inner row, past its wall.
             rows[3] = 'C';
             // Five from the end skips the line break, the wall and two cells of the last inner
             // row. With a player and a crown in one closed room, size is the only fault left.
             rows[rows.size() - 5] = 'P';
             return rows;
           }() +
           std::string(64, '#') + "\n",
       "x.level:3:1: the level is too big"},
  };
  for (const Case& c : cases) {
    // Each text holds a single fault, so the message does not depend on which check runs first.
    std::string message = MessageFor(c.text);
    // Some cases give only a part of the message without its place, so a match anywhere in it
    // counts.
    EXPECT_TRUE(message.starts_with(c.message) || message.find(c.message) != std::string::npos)
        << c.fault << ": got '" << message << "'";
    // The bound holds for every case, the line of 250000 characters included: its quote stops
    // after 60.
    EXPECT_LT(message.size(), 200u) << c.fault;
  }
}

// The mark is three bytes long. Counted in, it would move the value of "ground: Mud" from column 9
// to column 12.
TEST(LevelMap, AByteOrderMarkIsSkippedAndColumnsCountAfterIt) {
  EXPECT_EQ(ReadLevelMap("\xEF\xBB\xBFground: Dirt\nmap:\n###\n#P#\n###\n", "x.level").ground, TerrainType::Dirt);
  EXPECT_TRUE(MessageFor("\xEF\xBB\xBFground: Mud\nmap:\n###\n#P#\n###\n").starts_with("x.level:1:9: ground is"));
}

TEST(LevelMap, EveryKindOfTheLegendIsBuilt) {
  // A kind still to be built would refuse its maps by name; none is left.
  for (const MapLegendRow& row : MapLegend()) EXPECT_TRUE(row.unavailable.empty()) << row.mark;
}

TEST(LevelMap, RoomsAreNumberedFromThePlayersAlongTheDoors) {
  LevelMap map = ReadLevelMap(
      "map:\n"
      "#######\n"
      "#__C__#\n"
      "#.....#\n"
      "##DD###\n"
      "#.K.#.#\n"
      "#...D.#\n"
      "#####K#\n"
      "#_P_#.#\n"
      "#...D.#\n"
      "#######\n",
      "x.level");
  // Numbers follow the doors, not the position on the map: room 1 is at the bottom left, room 2
  // the narrow column on the right, room 3 the middle left and room 4 the top with the crown.
  MapRooms rooms = FindRooms(map);
  EXPECT_EQ(rooms.count, 4);
  // Cells are given as column, then row: {2, 7} is the player's own cell.
  EXPECT_EQ(rooms.RoomOf(map, {2, 7}), 1);
  EXPECT_EQ(rooms.RoomOf(map, {5, 7}), 2);
  EXPECT_EQ(rooms.RoomOf(map, {1, 4}), 3);
  EXPECT_EQ(rooms.RoomOf(map, {3, 1}), 4);
  // Doors are listed in the order they are passed, so doors[i] leads from room i + 1 to room i +
  // 2. The ASSERT guards the indexing below.
  ASSERT_EQ(rooms.doors.size(), 3u);
  // Room 1 to 2 sideways, to the right; 2 to 3 sideways, to the left; 3 to 4 up the map, two cells wide.
  EXPECT_FALSE(rooms.doors[0].alongRow);
  // "Down or right" means towards larger rows or columns, the way the map text is read. Going up
  // the map is therefore false, as for the last door.
  EXPECT_TRUE(rooms.doors[0].leadsDownOrRight);
  EXPECT_FALSE(rooms.doors[1].alongRow);
  EXPECT_FALSE(rooms.doors[1].leadsDownOrRight);
  // True when the door sits in a wall that runs along a map row, so that it is crossed up or down
  // the map.
  EXPECT_TRUE(rooms.doors[2].alongRow);
  EXPECT_FALSE(rooms.doors[2].leadsDownOrRight);
  // Touching 'D' cells make one door: the map has four marks but three doors.
  EXPECT_EQ(rooms.doors[2].cells.size(), 2u);
}

TEST(LevelMap, TheBuiltSceneHoldsTheLevelAndAPointsListForEachRoom) {
  // The scene is kept in a local because everything below holds references and pointers into it.
  nlohmann::json scene = SceneOf(kTwoRoomMap);
  const nlohmann::json& objects = scene["objects"];
  for (const char* name :
       {"GameController", "TerrainController", "Navigation", "CameraRig", "HUD", "Terrain", "OpenFloor", "Floor",
        "Walls", "Surround", "Player", "StartPocket", "FinishStand", "Key1", "Door1", "Rooms"}) {
    EXPECT_TRUE(ObjectNamed(objects, name)) << name;
  }
  EXPECT_EQ((*ObjectNamed(objects, "TerrainController"))["components"][0]["Type"], "Dirt");
  // Ten columns and seven rows of 2 units: the terrain spans the map, centred on x.
  const nlohmann::json& terrain = *ObjectNamed(objects, "Terrain");
  // The map's bottom edge lies at z = 0 and its top at 7 × 2 = 14, so the terrain's middle is at z
  // = 7.
  EXPECT_EQ(terrain["position"], nlohmann::json({0, 0, 7}));
  EXPECT_EQ(terrain["overrides"][0]["scale"], nlohmann::json({20, 1, 14}));
  // The player's cell is column 4 of row 5 (from 0): x = 4.5 × 2 − 10, z = (7 − 5 − 0.5) × 2.
  EXPECT_EQ((*ObjectNamed(objects, "Player"))["position"], nlohmann::json({-1, -0.5, 3}));
  // The door leads up the map into room 2, one cell wide and one thick.
  const nlohmann::json& door = *ObjectNamed(objects, "Door1");
  // No turn is needed for a door that leads up the map. Its mark is one cell, so both its width
  // and its depth are one cell of 2 units.
  EXPECT_EQ(door["rotation"], nlohmann::json({0, 0, 0}));
  EXPECT_EQ(door["overrides"][0]["scale"], nlohmann::json({2, 1, 2}));
  // The door names the room it opens onto, not the one it is opened from.
  EXPECT_EQ(door["overrides"][0]["components"][0]["_leadsToRoom"], 2);
  const nlohmann::json& rooms = ObjectNamed(objects, "Rooms")->at("children");
  // One child for each room, in room order, so rooms[0] is the player's room. The count has to
  // hold before the two are indexed.
  ASSERT_EQ(rooms.size(), 2u);
  // Room 1's door point stands in front of the door, on room 1's side.
  const nlohmann::json* doorPoint = ObjectNamed(rooms[0]["children"], "DoorPoint1");
  ASSERT_TRUE(doorPoint);
  // The door is at column 5 of row 3, and its point one row lower, in row 4: x = 5.5 × 2 − 10 = 1,
  // z = (7 − 4 − 0.5) × 2 = 5.
  EXPECT_EQ((*doorPoint)["position"], nlohmann::json({1, -0.5, 5}));
  // The crown is listed with the last room, the one place the builder accepts it.
  EXPECT_TRUE(ObjectNamed(rooms[1]["children"], "Crown"));
}

TEST(LevelMap, WallsAndOpenFloorAreCoveredByFewRectangles) {
  nlohmann::json scene = SceneOf(kTwoRoomMap);
  const nlohmann::json& walls = ObjectNamed(scene["objects"], "Walls")->at("children");
  // Top row, the two side columns, the wall with the door in two halves, the bottom row.
  EXPECT_LE(walls.size(), 8u);
  // Two rectangles are enough only if the cells under 'C' and 'P' count as open floor; otherwise
  // each mark would split its row in two. The key's cell, amid ground to dig, adds none.
  const nlohmann::json& rects = (*ObjectNamed(scene["objects"], "OpenFloor"))["components"][0]["_rects"];
  // The crown's row and the player's row.
  EXPECT_EQ(rects.size(), 2u);
}

TEST(LevelMap, PointersAreListedInOrderForTheTutorial) {
  // Pointers 2 and 3 stand in a row above pointer 1, so listing them as they are met in the text
  // would give the wrong order.
  nlohmann::json scene = SceneOf("tutorial: yes\nmap:\n#####\n#_C_#\n#2.3#\n#.1.#\n#.P.#\n#####\n");
  const nlohmann::json& controller = (*ObjectNamed(scene["objects"], "GameController"))["components"][0];
  EXPECT_TRUE(controller["IsTutorial"].get<bool>());
  // The entries are scene paths with a leading slash, and the number in each name is the mark's
  // digit.
  EXPECT_EQ(controller["_tutorialArrows"], nlohmann::json({"/TutorialArrow1", "/TutorialArrow2", "/TutorialArrow3"}));
  EXPECT_EQ(controller["_levelClippers"], nlohmann::json({"/StartPocket"}));
}

TEST(LevelMap, ANameIsAMapOrASceneFileButNotBoth) {
  TempFolder assets;
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "levels");
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the library looks for it.
  std::ofstream(assets / "levels" / "Cave.level") << "map:\n###\n#P#\n###\n";
  std::ofstream(assets / "scenes" / "Hall.json") << "{\"objects\": []}";
  AssetLibrary library(assets.Path());
  // Finding a level does not build it, so this map without a crown will do.
  EXPECT_EQ(library.FindScene("Cave").file, assets / "levels" / "Cave.level");
  EXPECT_EQ(library.FindScene("Hall").file, assets / "scenes" / "Hall.json");
  // The library already exists and has found "Cave" once. The second file must still be noticed,
  // so an earlier answer may not be reused unchecked.
  std::ofstream(assets / "scenes" / "Cave.json") << "{\"objects\": []}";
  try {
    library.FindScene("Cave");
    ADD_FAILURE() << "a name with two files was accepted";
  } catch (const LoadError& error) {
    EXPECT_NE(std::string(error.what()).find("is both"), std::string::npos) << error.what();
  }
}

TEST(LevelMap, ALevelNamedByItsPathReloadsFromThatFileByItsName) {
  TempFolder assets;
  std::filesystem::create_directories(assets / "scenes");
  // The folder is neither scenes nor levels, so the bare name could not be found there by itself.
  std::filesystem::path elsewhere = assets / "drafts" / "Cave.level";
  std::filesystem::create_directories(elsewhere.parent_path());
  std::ofstream(elsewhere) << "map:\n###\n#P#\n###\n";
  AssetLibrary library(assets.Path());
  // This lookup has to come first: it ties the name "Cave" to the file, which the lookup by name
  // below depends on.
  SceneSource byPath = library.FindScene(elsewhere.string());
  EXPECT_EQ(byPath.name, "Cave");
  // The lose screen reloads the running level by the name it goes by.
  EXPECT_EQ(library.FindScene("Cave").file, elsewhere);
}

TEST(LevelMap, AHintShowsOnTheHudUntilTheResultScreenAndNoHintShowsNothing) {
  TempFolder folder;
  // The first hint has a colon of its own, so only the first colon of a header line may part key
  // from value.
  for (const std::string hint : {"Dig up the key: then the door", ""}) {
    SCOPED_TRACE(hint);
    std::filesystem::path file = folder / "Hinted.level";
    // For the empty hint the header line is left out altogether, not written with an empty value.
    std::ofstream(file) << (hint.empty() ? "" : "hint: " + hint + "\n") << "map:\n#####\n#_C_#\n#...#\n#_P_#\n#####\n";
    // A new runner for each hint, so nothing of the first level is left when the second loads.
    HeadlessRunner runner;
    std::string error;
    ASSERT_TRUE(runner.LoadScene(file.string(), &error)) << error;
    runner.Step(30);
    GameObject* shown = runner.GetEngine().Find("/HUD/Hint");
    ASSERT_TRUE(shown);
    // The hint object is in the HUD either way; without a hint it is found but inactive, which is
    // why the lookup above must succeed in both cases.
    EXPECT_EQ(shown->ActiveInHierarchy(), !hint.empty());
    EXPECT_EQ(runner.GetEngine().Find("/HUD/Hint/Text")->GetComponent<UiText>()->Text(), hint);
    // The result screen has the screen to itself.
    GameUI::Instance->ShowWinPanelDelay(0);
    // The panel was asked for with no delay; these steps give it time to open before the hint is
    // looked at again.
    runner.Step(2);
    // With a hint this shows the change from shown to hidden; without one, that the result screen
    // does not switch it on.
    EXPECT_FALSE(shown->ActiveInHierarchy());
  }
}

}  // namespace
}  // namespace tc
