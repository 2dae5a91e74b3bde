// MapScene: builds the scene of a level map — the controllers, the terrain sized to the map, floor,
// walls and open floor for the navigation mesh, the player, HUD and camera, and an object for every
// mark of the legend — as ordinary scene JSON with prefab instances.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/maps/level_map.h"
#include "game/maps/map_rooms.h"

namespace tc {

// One object mark of the map.
struct MapMark {
  char mark = 0;
  MapCell cell;
  int room = 0;
  // Counted from 1 among the marks of its character, in reading order.
  int number = 0;
};

class MapScene {
 public:
  MapScene(const LevelMap& map, const MapRooms& rooms);

  // The whole scene: {"name": ..., "objects": [...]}.
  nlohmann::json Build();

  const LevelMap& Map() const { return _map; }
  const MapRooms& Rooms() const { return _rooms; }
  // The marks of one character, in reading order.
  std::vector<MapMark> MarksOf(char mark) const;

  // The centre of a cell at floor level.
  Vec3 FloorPosition(MapCell cell) const;
  float CellSize() const { return static_cast<float>(_map.cell); }

  // Adds a top-level object; returns its path ("/Key1").
  std::string Add(nlohmann::json object);
  // A prefab instance named `name` standing at the cell.
  nlohmann::json PrefabAt(std::string_view prefab, const std::string& name, MapCell cell) const;
  // The level controller's fields, for the marks that list themselves there (tutorial pointers).
  nlohmann::json& LevelController();

  // Paths of the points a character of room n (1 to 4) wanders between, and of those in front of
  // the door that leaves room n; the last room's points include the crown's stand.
  const std::vector<std::string>& RoomTargets(int room) const;
  const std::vector<std::string>& DoorPoints(int room) const;

 private:
  // A door's doorway: as wide as its cells, or as a character needs where they are narrower.
  float DoorwayWidth(const MapDoor& door) const;
  Vec3 DoorCentre(const MapDoor& door) const;

  void AddCoreObjects();
  void AddTerrain();
  void AddFloorAndWalls();
  void AddSurround();
  void AddOpenFloor();
  void AddDoors();
  void AddRoomPoints();
  void AddMarks();

  const LevelMap& _map;
  const MapRooms& _rooms;
  nlohmann::json _objects = nlohmann::json::array();
  size_t _controllerIndex = 0;
  std::vector<std::vector<std::string>> _roomTargets;
  std::vector<std::vector<std::string>> _doorPoints;
};

// Throws a LoadError at the first fault of the map; otherwise its scene.
nlohmann::json BuildLevelScene(const LevelMap& map);

}  // namespace tc
