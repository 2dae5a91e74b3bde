#include "tools/level-report/level_facts.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "game/flow/enumerations.h"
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
  std::ifstream stream(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  LevelMap map = ReadLevelMap(text, file.string());
  LevelFacts facts;
  facts.ground = std::string(EnumName(map.ground));
  facts.rooms = FindRooms(map).count;
  int rivals = 0;
  int monsters = 0;
  for (const std::string& row : map.rows) {
    for (char c : row) {
      rivals += c == 'R';
      monsters += c == 'M';
    }
  }
  facts.rivals = rivals;
  facts.monsters = monsters;
  return facts;
}

struct SceneCounts {
  std::string ground;
  int rivals = 0;
  int monsters = 0;
};

bool HasComponent(const nlohmann::json& object, std::string_view type) {
  if (!object.contains("components") || !object["components"].is_array()) return false;
  for (const nlohmann::json& component : object["components"]) {
    if (component.is_object() && component.value("type", "") == type) return true;
  }
  return false;
}

void CountObject(AssetLibrary& assets, const nlohmann::json& object, int depth, SceneCounts& counts) {
  if (!object.is_object() || depth > kDeepestPrefab) return;
  if (object.contains("prefab") && object["prefab"].is_string()) {
    CountObject(assets, assets.Prefab(object["prefab"].get<std::string>()), depth + 1, counts);
  }
  counts.rivals += HasComponent(object, kRivalType);
  counts.monsters += HasComponent(object, kMonsterType);
  for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
    if (component.is_object() && component.value("type", "") == "TerrainController" && component.contains("Type") &&
        component["Type"].is_string()) {
      counts.ground = component["Type"].get<std::string>();
    }
  }
  for (const nlohmann::json& child : object.value("children", nlohmann::json::array())) {
    CountObject(assets, child, depth, counts);
  }
}

// A JSON scene says its ground and characters only through its objects; rooms it does not say.
LevelFacts SceneFacts(AssetLibrary& assets, const nlohmann::json& scene) {
  SceneCounts counts;
  for (const nlohmann::json& object : scene.value("objects", nlohmann::json::array())) {
    CountObject(assets, object, 0, counts);
  }
  LevelFacts facts;
  facts.ground = counts.ground;
  facts.rivals = counts.rivals;
  facts.monsters = counts.monsters;
  return facts;
}

const nlohmann::json* FindManager(const nlohmann::json& objects) {
  if (!objects.is_array()) return nullptr;
  for (const nlohmann::json& object : objects) {
    if (!object.is_object()) continue;
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      if (component.is_object() && component.value("type", "") == "GlobalGameManager") return &component;
    }
    if (const nlohmann::json* found = FindManager(object.value("children", nlohmann::json::array()))) return found;
  }
  return nullptr;
}

}  // namespace

LevelFacts ReadLevelFacts(AssetLibrary& assets, const std::string& level) {
  SceneSource source = assets.FindScene(level);
  // The read runs the same translation the game's load does, so its faults come with its message.
  nlohmann::json scene = AssetLibrary::ReadSceneFile(source.file);
  LevelFacts facts = source.file.extension() == ".level" ? MapFacts(source.file) : SceneFacts(assets, scene);
  facts.name = source.name;
  return facts;
}

std::vector<std::string> CycleLevels(AssetLibrary& assets) {
  SceneSource source = assets.FindScene(kStartUpScene);
  nlohmann::json scene = AssetLibrary::ReadSceneFile(source.file);
  const nlohmann::json* manager = FindManager(scene.value("objects", nlohmann::json::array()));
  if (!manager || !manager->contains("_sceneNames") || !(*manager)["_sceneNames"].is_array()) {
    throw LoadError(source.file.string() + ": no GlobalGameManager with _sceneNames to take the cycle from");
  }
  std::vector<std::string> levels;
  for (const nlohmann::json& name : (*manager)["_sceneNames"]) {
    if (!name.is_string() || name.get<std::string>().empty()) {
      throw LoadError(source.file.string() + ": GlobalGameManager._sceneNames holds a value that is not a name");
    }
    levels.push_back(name.get<std::string>());
  }
  if (levels.empty()) throw LoadError(source.file.string() + ": GlobalGameManager._sceneNames is empty");
  return levels;
}

}  // namespace tc
