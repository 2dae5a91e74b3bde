/*
 * Works out a map's rooms and doors from its characters and refuses maps whose rooms do not form
 * one chain from the player. Flood fills first split the cells into regions, numbered in reading
 * order, and group the door cells into doors. Each door then finds the region on either side, and
 * a walk through the doors turns region numbers into room numbers. A Layout carries the regions
 * and doors between these steps; a fault in any of them ends the load through LevelMap::Fail.
 */
#include "game/maps/map_rooms.h"

#include <algorithm>
#include <optional>
#include <set>

namespace tc {

namespace {

// These characters are matched directly rather than looked up in the legend, so they must stay the
// same as its rows.
constexpr char kWall = '#';
constexpr char kDoor = 'D';
constexpr char kPlayer = 'P';

// Anything outside the map counts as wall, so neighbour tests may step over the edge without
// reading past a row.
bool IsWall(const LevelMap& map, MapCell cell) { return !map.Contains(cell) || map.At(cell) == kWall; }
bool IsDoor(const LevelMap& map, MapCell cell) { return map.Contains(cell) && map.At(cell) == kDoor; }
// Every character but wall and door belongs to a room, so objects and open floor do not split one.
bool IsRoomCell(const LevelMap& map, MapCell cell) { return !IsWall(map, cell) && !IsDoor(map, cell); }

constexpr MapCell kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

MapCell Step(MapCell cell, MapCell step) { return {cell.x + step.x, cell.y + step.y}; }

// Faults are found in reading order, so the message names the topmost, then leftmost, gap. A map
// with no rows passes here and fails later for want of a 'P'.
void CheckClosedByWalls(const LevelMap& map) {
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      bool border = x == 0 || y == 0 || x == map.Width() - 1 || y == map.Height() - 1;
      if (border && map.At({x, y}) != kWall)
        map.Fail(MapCell{x, y}, "the map is not closed by walls: its border is all '#'");
    }
  }
}

// Cells of one kind joined side by side, from `start`, in the order they are reached.
template <class Joins>
std::vector<MapCell> FloodFrom(const LevelMap& map, MapCell start, std::vector<int>& marks, int mark, Joins joins) {
  // The list is both the result and the queue: the loop goes by index because cells are appended
  // while it runs. `mark` must not be 0, which means unvisited, or cells would be queued again and
  // again.
  std::vector<MapCell> cells{start};
  marks[static_cast<size_t>(start.x + map.Width() * start.y)] = mark;
  for (size_t i = 0; i < cells.size(); ++i) {
    for (MapCell step : kSteps) {
      MapCell next = Step(cells[i], step);
      size_t index = static_cast<size_t>(next.x + map.Width() * next.y);
      // Contains must come first: for a cell outside the map the index is meaningless and must not
      // be used.
      if (!map.Contains(next) || marks[index] != 0 || !joins(next)) continue;
      marks[index] = mark;
      cells.push_back(next);
    }
  }
  return cells;
}

struct Layout {
  // Each room cell's region, from 1 in reading order of their first cells; 0 elsewhere.
  std::vector<int> regionOfCell;
  std::vector<MapCell> firstCellOfRegion;  // region r at r - 1
  std::vector<MapDoor> doors;              // fromRoom and toRoom hold regions until numbered
};

int RegionAt(const LevelMap& map, const Layout& layout, MapCell cell) {
  if (!IsRoomCell(map, cell)) return 0;
  return layout.regionOfCell[static_cast<size_t>(cell.x + map.Width() * cell.y)];
}

void FindRegions(const LevelMap& map, Layout& layout) {
  layout.regionOfCell.assign(static_cast<size_t>(map.Width() * map.Height()), 0);
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      MapCell cell{x, y};
      if (!IsRoomCell(map, cell) || RegionAt(map, layout, cell) != 0) continue;
      // Regions start at 1 because 0 stands for walls, doors and cells not yet reached.
      int region = static_cast<int>(layout.firstCellOfRegion.size()) + 1;
      layout.firstCellOfRegion.push_back(cell);
      FloodFrom(map, cell, layout.regionOfCell, region, [&](MapCell next) { return IsRoomCell(map, next); });
    }
  }
}

// The one region on a door's side, or none when that side has no room cell or cells of two rooms.
std::optional<int> RegionBeside(const LevelMap& map, const Layout& layout, const MapDoor& door, MapCell side) {
  std::set<int> regions;
  for (MapCell cell : door.cells) {
    // Region 0 is left out, so a door two cells wide may have a room beside one cell and wall
    // beside the other and still find that room.
    if (int region = RegionAt(map, layout, Step(cell, side))) regions.insert(region);
  }
  if (regions.size() != 1) return std::nullopt;
  return *regions.begin();
}

MapDoor ReadDoor(const LevelMap& map, const Layout& layout, std::vector<MapCell> cells) {
  // After sorting, the front is the top or left end and the back the bottom or right end, which
  // the wall test at both ends relies on.
  std::sort(cells.begin(), cells.end(), [](MapCell a, MapCell b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  MapDoor door;
  door.cells = cells;
  MapCell first = cells.front();
  bool inOneRow = std::all_of(cells.begin(), cells.end(), [&](MapCell c) { return c.y == first.y; });
  bool inOneColumn = std::all_of(cells.begin(), cells.end(), [&](MapCell c) { return c.x == first.x; });
  if (!inOneRow && !inOneColumn) map.Fail(first, "a door is one straight run of 'D' in a wall");
  // A single cell runs along the wall it sits in: walls left and right mean a wall along the row.
  door.alongRow = cells.size() > 1 ? inOneRow : IsWall(map, Step(first, {-1, 0})) && IsWall(map, Step(first, {1, 0}));
  // For a lone 'D' at (5,3) with walls at (4,3) and (6,3), `across` is {0,1}: the region before it
  // is sought in row 2 and the one after it in row 4.
  MapCell along = door.alongRow ? MapCell{1, 0} : MapCell{0, 1};
  MapCell across = door.alongRow ? MapCell{0, 1} : MapCell{1, 0};
  bool endsInWalls = IsWall(map, Step(cells.front(), {-along.x, -along.y})) && IsWall(map, Step(cells.back(), along));
  std::optional<int> before = RegionBeside(map, layout, door, {-across.x, -across.y});
  std::optional<int> after = RegionBeside(map, layout, door, across);
  if (!endsInWalls || !before || !after || *before == *after) {
    map.Fail(first, "a door must sit in a wall and join exactly two rooms, one on each side");
  }
  // Until NumberRooms runs, fromRoom is the region above or left of the door and toRoom the one
  // below or right.
  door.fromRoom = *before;
  door.toRoom = *after;
  return door;
}

// Needs FindRegions to have run, as ReadDoor looks up the regions beside each door. Door cells get
// marks of their own, so they stay 0 among the regions.
void FindDoors(const LevelMap& map, Layout& layout) {
  std::vector<int> doorMarks(static_cast<size_t>(map.Width() * map.Height()), 0);
  int doorCount = 0;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      MapCell cell{x, y};
      if (!IsDoor(map, cell) || doorMarks[static_cast<size_t>(x + map.Width() * y)] != 0) continue;
      auto cells = FloodFrom(map, cell, doorMarks, ++doorCount, [&](MapCell next) { return IsDoor(map, next); });
      layout.doors.push_back(ReadDoor(map, layout, std::move(cells)));
    }
  }
}

MapCell FindPlayer(const LevelMap& map) {
  std::optional<MapCell> player;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      if (map.At({x, y}) != kPlayer) continue;
      if (player) map.Fail(MapCell{x, y}, "a second 'P': a level has one player's start");
      player = MapCell{x, y};
    }
  }
  if (!player) map.Fail(MapPlace{map.firstRowLine, 1}, "no 'P': the map needs the player's start");
  return *player;
}

// Numbers the regions along the chain of doors from the player's room, and the doors with them.
MapRooms NumberRooms(const LevelMap& map, Layout& layout, MapCell player) {
  // Indexed by region, with an extra entry 0 that stays 0, so walls and doors end up in no room.
  std::vector<int> roomOfRegion(layout.firstCellOfRegion.size() + 1, 0);
  int region = RegionAt(map, layout, player);
  roomOfRegion[static_cast<size_t>(region)] = 1;
  for (int room = 1;; ++room) {
    // Which room do this room's doors lead on to?
    std::optional<int> next;
    for (const MapDoor& door : layout.doors) {
      // Gives the region across the door when the current one is on either side, and 0 when the
      // door belongs elsewhere. Rooms already numbered are passed over, so the walk never turns
      // back.
      int other = door.fromRoom == region ? door.toRoom : door.toRoom == region ? door.fromRoom : 0;
      if (other == 0 || roomOfRegion[static_cast<size_t>(other)] != 0) continue;
      // Several doors to the same next room are fine; only a second, different room breaks the
      // chain.
      if (next && *next != other)
        map.Fail(door.cells.front(),
                 "rooms not chained by doors: room " + std::to_string(room) + " has doors to two other rooms");
      next = other;
    }
    if (!next) break;
    if (room == MapRooms::kMostRooms)
      map.Fail(layout.firstCellOfRegion[static_cast<size_t>(*next - 1)], "more than four rooms");
    // With the player in region 3 and doors joining 3 to 1 and 1 to 2, region 3 becomes room 1,
    // region 1 room 2 and region 2 room 3.
    roomOfRegion[static_cast<size_t>(*next)] = room + 1;
    region = *next;
  }
  // Regions the walk did not reach are refused. One numbered above the limit proves there are too
  // many rooms, so that message is given instead of the missing door.
  for (size_t r = 1; r < roomOfRegion.size(); ++r) {
    if (roomOfRegion[r] != 0) continue;
    if (r > MapRooms::kMostRooms) map.Fail(layout.firstCellOfRegion[r - 1], "more than four rooms");
    map.Fail(layout.firstCellOfRegion[r - 1],
             "rooms not chained by doors: no door leads into this room from the player's");
  }

  MapRooms rooms;
  rooms.count = *std::max_element(roomOfRegion.begin(), roomOfRegion.end());
  rooms.roomOfCell.resize(layout.regionOfCell.size());
  std::transform(layout.regionOfCell.begin(), layout.regionOfCell.end(), rooms.roomOfCell.begin(),
                 [&](int r) { return roomOfRegion[static_cast<size_t>(r)]; });
  for (MapDoor door : layout.doors) {
    int a = roomOfRegion[static_cast<size_t>(door.fromRoom)];
    int b = roomOfRegion[static_cast<size_t>(door.toRoom)];
    if (std::abs(a - b) != 1)
      map.Fail(door.cells.front(), "rooms not chained by doors: this door joins room " +
                                       std::to_string(std::min(a, b)) + " and room " + std::to_string(std::max(a, b)));
    // Here `a` is the room above or left and `b` the one below or right. With a = 3 and b = 2 the
    // flag is false, and the door is stored as leading from room 2 to room 3.
    door.leadsDownOrRight = b > a;
    door.fromRoom = std::min(a, b);
    door.toRoom = std::max(a, b);
    rooms.doors.push_back(door);
  }
  // Doors come out in chain order; the stable sort keeps several doors between the same two rooms
  // in reading order.
  std::stable_sort(rooms.doors.begin(), rooms.doors.end(),
                   [](const MapDoor& a, const MapDoor& b) { return a.fromRoom < b.fromRoom; });
  return rooms;
}

}  // namespace

// The order decides which fault is reported first: an open border, then the player's start, then a
// badly set door, then the chain of rooms.
MapRooms FindRooms(const LevelMap& map) {
  CheckClosedByWalls(map);
  MapCell player = FindPlayer(map);
  Layout layout;
  FindRegions(map, layout);
  FindDoors(map, layout);
  return NumberRooms(map, layout, player);
}

}  // namespace tc
