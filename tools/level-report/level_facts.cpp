/*
 * Works out a level's ground, rooms, rivals and monsters from its file, in one of two ways. A
 * `.level` map is counted by the letters in its rows, while a JSON scene is walked object by
 * object through prefabs and children. ReadLevelFacts chooses between them by the file's
 * extension, after the loader has read the scene. CycleLevels reads the start-up scene and takes
 * the level names from the first GlobalGameManager found there, or throws a LoadError when there
 * is no usable list.
 */
#include "tools/level-report/level_facts.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "game/core/enumerations.h"
#include "game/flow/run_start.h"
#include "game/maps/level_map.h"
#include "game/maps/map_rooms.h"

namespace tc {

namespace {

// The component types that make an object a rival or a monster.
constexpr std::string_view kRivalType = "Enemy";
constexpr std::string_view kMonsterType = "Monster";
// Prefabs nest a few levels deep; a cycle is the loader's fault to report, not ours to follow.
constexpr int kDeepestPrefab = 16;

LevelFacts MapFacts(const std::filesystem::path& file) {
  return FactsOfMap(ReadLevelMap(AssetLibrary::ReadFormatText(file), file.string()));
}

// Running totals for one scene; the whole recursive walk adds to the same instance.
struct SceneCounts {
  std::string ground;
  int rivals = 0;
  int monsters = 0;
};

// The object's list under `key`, or an empty one: scenes leave out what they do not use.
const nlohmann::json& ListOf(const nlohmann::json& object, const char* key) {
  // Static, because the function returns a reference that must outlive the call. A key that holds
  // something other than an array gets this empty list too.
  static const nlohmann::json kNone = nlohmann::json::array();
  auto found = object.find(key);
  return found != object.end() && found->is_array() ? *found : kNone;
}

// Finds the first component of that type, or null. The pointer leads into `object`, so it is good
// only while that JSON lives.
const nlohmann::json* ComponentOfType(const nlohmann::json& object, std::string_view type) {
  for (const nlohmann::json& component : ListOf(object, "components")) {
    if (component.is_object() && component.value("type", "") == type) return &component;
  }
  return nullptr;
}

// Depth grows only on the step into a prefab: children are nested inside one finite document,
// whereas prefabs can name each other in a circle. An object at depth 16 is still counted, one at
// 17 is not.
void CountObject(AssetLibrary& assets, const nlohmann::json& object, int depth, SceneCounts& counts) {
  if (!object.is_object() || depth > kDeepestPrefab) return;
  if (object.contains("prefab") && object["prefab"].is_string()) {
    // The prefab goes before the object's own components, so a ground set on the object replaces
    // the one from its prefab. A child's ground, read last, replaces both.
    CountObject(assets, assets.Prefab(object["prefab"].get<std::string>()), depth + 1, counts);
  }
  // The comparison adds 0 or 1, so an object counts once however many components of the type it
  // lists.
  counts.rivals += ComponentOfType(object, kRivalType) != nullptr;
  counts.monsters += ComponentOfType(object, kMonsterType) != nullptr;
  const nlohmann::json* terrain = ComponentOfType(object, "TerrainController");
  if (terrain && terrain->contains("Type") && (*terrain)["Type"].is_string()) {
    counts.ground = (*terrain)["Type"].get<std::string>();
  }
  for (const nlohmann::json& child : ListOf(object, "children")) CountObject(assets, child, depth, counts);
}

// A JSON scene says its ground and characters only through its objects; rooms it does not say.
LevelFacts SceneFacts(AssetLibrary& assets, const nlohmann::json& scene) {
  SceneCounts counts;
  for (const nlohmann::json& object : ListOf(scene, "objects")) CountObject(assets, object, 0, counts);
  LevelFacts facts;
  // `rooms` stays unset and is reported as unknown, while rivals and monsters are set even at 0,
  // so a scene without any reads as none.
  facts.ground = counts.ground;
  facts.rivals = counts.rivals;
  facts.monsters = counts.monsters;
  return facts;
}

// Searches depth first, an object and then its children before its next sibling, and does not
// follow prefabs. The result points into the caller's JSON.
const nlohmann::json* FindManager(const nlohmann::json& objects) {
  for (const nlohmann::json& object : objects) {
    if (!object.is_object()) continue;
    if (const nlohmann::json* manager = ComponentOfType(object, "GlobalGameManager")) return manager;
    if (const nlohmann::json* found = FindManager(ListOf(object, "children"))) return found;
  }
  return nullptr;
}

}  // namespace

LevelFacts FactsOfMap(const LevelMap& map) {
  LevelFacts facts;
  facts.ground = std::string(EnumName(map.ground));
  facts.rooms = FindRooms(map).count;
  int rivals = 0;
  int monsters = 0;
  for (const std::string& row : map.rows) {
    // Each letter stands for one character: rows "RM" and "R" give two rivals and one monster.
    rivals += static_cast<int>(std::count(row.begin(), row.end(), 'R'));
    monsters += static_cast<int>(std::count(row.begin(), row.end(), 'M'));
  }
  facts.rivals = rivals;
  facts.monsters = monsters;
  return facts;
}

LevelFacts ReadLevelFacts(AssetLibrary& assets, const std::string& level) {
  SceneSource source = assets.FindScene(level);
  // The read runs the same translation the game's load does, so its faults come with its message.
  nlohmann::json scene = AssetLibrary::ReadSceneFile(source.file);
  // MapFacts reads the file again as text because it needs the map's rows; the translated `scene`
  // serves only the JSON path.
  return source.file.extension() == ".level" ? MapFacts(source.file) : SceneFacts(assets, scene);
}

std::vector<std::string> CycleLevels(AssetLibrary& assets) {
  SceneSource source = assets.FindScene(kStartUpScene);
  nlohmann::json scene = AssetLibrary::ReadSceneFile(source.file);
  // `manager` points into `scene`, so `scene` has to stay alive until the names are copied out.
  const nlohmann::json* manager = FindManager(ListOf(scene, "objects"));
  if (!manager || !manager->contains("_sceneNames") || !(*manager)["_sceneNames"].is_array()) {
    throw LoadError(source.file.string() + ": no GlobalGameManager with _sceneNames to take the cycle from");
  }
  std::vector<std::string> levels;
  for (const nlohmann::json& name : (*manager)["_sceneNames"]) {
    // One bad entry rejects the whole cycle instead of being dropped, so the names returned match
    // the scene's list in number and order.
    if (!name.is_string() || name.get<std::string>().empty()) {
      throw LoadError(source.file.string() + ": GlobalGameManager._sceneNames holds a value that is not a name");
    }
    levels.push_back(name.get<std::string>());
  }
  if (levels.empty()) throw LoadError(source.file.string() + ": GlobalGameManager._sceneNames is empty");
  return levels;
}

}  // namespace tc
