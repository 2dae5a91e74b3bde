// MapRooms: the rooms that walls and doors split a level map into, and the doors that chain them,
// numbered from the player's room (1) to the crown's. Finding them checks the map's layout.
#pragma once

#include <vector>

#include "game/maps/level_map.h"

namespace tc {

struct MapDoor {
  // Left to right, or top to bottom.
  std::vector<MapCell> cells;
  // Along a row (passed up or down the map), or along a column (passed sideways).
  bool alongRow = true;
  // The room it leads from and the one it leads to (from + 1).
  int fromRoom = 0;
  int toRoom = 0;
  // Whether the room it leads to lies below it (along a row) or right of it (along a column).
  bool leadsDownOrRight = false;
};

struct MapRooms {
  static constexpr int kMostRooms = 4;

  int count = 0;
  // Each cell's room, 0 for walls and doors; x + width × y.
  std::vector<int> roomOfCell;
  // In the order of the rooms they lead from, then reading order.
  std::vector<MapDoor> doors;

  int RoomOf(const LevelMap& map, MapCell cell) const {
    return roomOfCell[static_cast<size_t>(cell.x + map.Width() * cell.y)];
  }
};

// Throws a LoadError at the fault: a map not closed by walls, a door that does not join two rooms,
// more than four rooms, rooms not chained by doors, or no player's start to count them from.
MapRooms FindRooms(const LevelMap& map);

}  // namespace tc
