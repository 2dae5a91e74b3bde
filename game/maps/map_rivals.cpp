/*
 * Places rivals with a start level and a room, and builds the EnemyController object that holds
 * the wandering and door points of rooms 1 to 4. Levels come from the `rivals:` list by the mark's
 * number.
 */
#include "game/maps/map_rivals.h"

#include <string>
#include <vector>

#include "game/maps/map_scene.h"

namespace tc {

namespace {

constexpr int kDefaultRivalLevel = 1;

// The director's field names for rooms 1 to 4.
struct RoomFields {
  const char* targets;
  const char* doors;
};
// The order is the room number: room r reads entry r - 1, so an entry moved here would hand its
// points to another room.
const RoomFields kRoomFields[] = {{"FirstRoomTargets", "FirstDoors"},
                                  {"SecondRoomTargets", "SecondDoors"},
                                  {"ThirdRoomTargets", "ThirdDoors"},
                                  {"FourthRoomTargets", "FourthDoors"}};

}  // namespace

void PlaceRival(MapScene& scene, const MapMark& mark) {
  const std::vector<int>& levels = scene.Map().WholeNumbers("rivals");
  size_t index = static_cast<size_t>(mark.number - 1);
  // With `rivals: 3 5`, Rival2 has index 1 and starts at level 5; Rival3 has index 2, past the
  // end, and starts at level 1.
  int level = index < levels.size() ? levels[index] : kDefaultRivalLevel;
  nlohmann::json rival = scene.PrefabAt("rival", "Rival" + std::to_string(mark.number), mark.cell);
  // A rival may start in any room; it wanders that room's points from the first.
  rival["overrides"] = {
      {{"path", "."}, {"components", {{{"type", "Enemy"}, {"_startLevel", level}, {"CurrentRoomNumber", mark.room}}}}}};
  scene.Add(std::move(rival));
}

void AddRivalDirector(MapScene& scene) {
  nlohmann::json director = {{"type", "EnemyController"}};
  // All four rooms are asked for, even on a map with fewer.
  for (int room = 1; room <= 4; ++room) {
    const RoomFields& fields = kRoomFields[room - 1];
    director[fields.targets] = scene.RoomTargets(room);
    director[fields.doors] = scene.DoorPoints(room);
  }
  scene.Add({{"name", "EnemyController"}, {"components", {director}}});
}

}  // namespace tc
