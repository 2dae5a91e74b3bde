#include "game/maps/map_legend.h"

#include <string>

namespace tc {

namespace {

void PlacePlayer(MapScene& scene, const MapMark& mark) {
  scene.Add(scene.PrefabAt("player", "Player", mark.cell));
  // Clears the ground around the start until play begins, as every level's start pocket does.
  Vec3 at = scene.FloorPosition(mark.cell);
  scene.Add({{"name", "StartPocket"},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "RuntimeCircleClipper"}, {"radius", scene.CellSize() * 0.65f}, {"segmentCount", 16}}}}});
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
      {'R', "a rival's start", MapGround::OpenFloor, nullptr, nullptr, "rivals are not available yet"},
      {'M', "a room monster", MapGround::OpenFloor, nullptr, nullptr, "monsters are not available yet"},
      {'F', "a buried frost trap", MapGround::Ground, nullptr, nullptr, "frost traps are not available yet"},
      {'L', "a buried light trap", MapGround::Ground, nullptr, nullptr, "light traps are not available yet"},
      {'B', "a buried bomb trap", MapGround::Ground, nullptr, nullptr, "bomb traps are not available yet"},
      {'X', "a buried rocket trap", MapGround::Ground, nullptr, nullptr, "rocket traps are not available yet"},
      {'+', "a buried booster", MapGround::Ground, nullptr, nullptr, "boosters are not available yet"},
      {'T', "a standing tool upgrade", MapGround::OpenFloor, nullptr, nullptr, "tool upgrades are not available yet"},
      {'A', "an archer post", MapGround::OpenFloor, nullptr, nullptr, "archer posts are not available yet"},
  };
  // The pointers lie in the ground the player digs toward.
  for (char digit = '1'; digit <= '9'; ++digit)
    rows.push_back({digit, "a tutorial pointer", MapGround::Ground, PlacePointer});
  return rows;
}

}  // namespace

const std::vector<MapLegendRow>& MapLegend() {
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
