/*
 * Ties each map character to its ground, the function that places its object and the function that
 * adds what its level needs once. A placing function asks the scene for a prefab instance at the
 * mark's cell, adjusts that JSON and hands it back with Add; the player and the pointers also
 * enter paths in the level controller's lists. Rows that are only ground keep both function
 * pointers null, so a caller must test them before calling.
 */
#include "game/maps/map_legend.h"

#include <string>
#include <vector>

#include "game/maps/map_monsters.h"
#include "game/maps/map_pickups.h"
#include "game/maps/map_rivals.h"

namespace tc {

namespace {

void PlacePlayer(MapScene& scene, const MapMark& mark) {
  nlohmann::json player = scene.PrefabAt("player", "Player", mark.cell);
  const std::vector<int>& level = scene.Map().WholeNumbers("player");
  // Without a `player:` line no override is written and the prefab's own level stays. Only the
  // first number is read: `player: 3` gives _startLevel 3.
  if (!level.empty()) {
    player["overrides"] = {{{"path", "."}, {"components", {{{"type", "Player"}, {"_startLevel", level.front()}}}}}};
  }
  scene.Add(std::move(player));
  // Clears the ground around the start until play begins, as every level's start pocket does.
  Vec3 at = scene.FloorPosition(mark.cell);
  scene.Add({{"name", "StartPocket"},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "RuntimeCircleClipper"}, {"radius", scene.CellSize() * 0.65f}, {"segmentCount", 16}}}}});
  // This path is spelled out by hand, so it must change together with the object's name above.
  scene.LevelController()["_levelClippers"].push_back("/StartPocket");
}

void PlaceCrown(MapScene& scene, const MapMark& mark) {
  scene.Add(scene.PrefabAt("finish_stand", "FinishStand", mark.cell));
}

void PlaceKey(MapScene& scene, const MapMark& mark) {
  scene.Add(scene.PrefabAt("key", "Key" + std::to_string(mark.number), mark.cell));
}

void PlacePointer(MapScene& scene, const MapMark& mark) {
  std::string name = "TutorialArrow" + std::string(1, mark.mark);
  nlohmann::json arrow = scene.PrefabAt("tutorial_arrow", name, mark.cell);
  // Pointers start inactive, and their paths join the controller's list in the order the marks are
  // placed.
  arrow["active"] = false;
  std::string path = scene.Add(std::move(arrow));
  scene.LevelController()["_tutorialArrows"].push_back(path);
}

std::vector<MapLegendRow> BuildLegend() {
  std::vector<MapLegendRow> rows{
      {'#', "a wall", MapGround::Wall},
      {'.', "diggable ground", MapGround::Ground},
      {'_', "open floor", MapGround::OpenFloor},
      {'D', "a door", MapGround::Door},
      {'P', "the player's start", MapGround::OpenFloor, PlacePlayer},
      {'C', "the crown on its stand", MapGround::OpenFloor, PlaceCrown},
      {'K', "a buried key", MapGround::Ground, PlaceKey},
      {'R', "a rival's start", MapGround::OpenFloor, PlaceRival, AddRivalDirector},
      {'M', "a room monster", MapGround::OpenFloor, PlaceMonster, AddMonsterDirector},
      {'F', "a buried frost trap", MapGround::Ground, PlaceFrostTrap},
      {'L', "a buried light trap", MapGround::Ground, PlaceLightTrap},
      {'B', "a buried bomb trap", MapGround::Ground, PlaceBombTrap},
      {'X', "a buried rocket trap", MapGround::Ground, PlaceRocketTrap},
      {'+', "a buried booster", MapGround::Ground, PlaceBooster},
      {'T', "a standing tool upgrade", MapGround::OpenFloor, PlaceUpgradeTool},
      {'A', "an archer post", MapGround::OpenFloor, PlaceArcherPost},
  };
  // The pointers lie in the ground the player digs toward.
  for (char digit = '1'; digit <= '9'; ++digit)
    rows.push_back({digit, "a tutorial pointer", MapGround::Ground, PlacePointer});
  return rows;
}

}  // namespace

const std::vector<MapLegendRow>& MapLegend() {
  // Built on the first call and kept until the program ends, so the row pointers FindLegendRow
  // hands out stay valid.
  static const std::vector<MapLegendRow> legend = BuildLegend();
  return legend;
}

const MapLegendRow* FindLegendRow(char mark) {
  for (const MapLegendRow& row : MapLegend()) {
    if (row.mark == mark) return &row;
  }
  return nullptr;
}

}  // namespace tc
