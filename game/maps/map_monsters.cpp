/*
 * Turns each monster mark into a numbered prefab instance whose override carries the mark's room,
 * and adds the single MonsterController object for the level.
 */
#include "game/maps/map_monsters.h"

#include <string>

namespace tc {

void PlaceMonster(MapScene& scene, const MapMark& mark) {
  nlohmann::json monster = scene.PrefabAt("monster", "Monster" + std::to_string(mark.number), mark.cell);
  monster["overrides"] = {{{"path", "."}, {"components", {{{"type", "Monster"}, {"CurrentRoomNumber", mark.room}}}}}};
  scene.Add(std::move(monster));
}

void AddMonsterDirector(MapScene& scene) {
  scene.Add({{"name", "MonsterController"}, {"components", {{{"type", "MonsterController"}}}}});
}

}  // namespace tc
