#include "game/maps/map_scene.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "game/maps/map_legend.h"

namespace tc {

namespace {

// A level's ground is one block per world unit; this many keeps the biggest map a designer
// writes (64 × 128 characters of 1 unit, or 32 × 64 of 2) and refuses what would not fit a phone.
constexpr int kMostGroundBlocks = 16384;
// Characters, pickups and the crown stand on the floor's top.
constexpr float kFloorTop = -0.5f;
constexpr float kWallHeight = 2;
constexpr float kFloorThickness = 0.1f;
// The top of the diggable ground (the terrain prefab's slab is one unit thick about y = 0).
constexpr float kGroundTop = 0.5f;
// How far the ground runs on past the map's outer walls: far enough that the camera, following
// the player along an edge, never looks past it into the sky.
constexpr float kSurroundWidth = 30;
// Enough points to spread a room's wanderers, few enough to keep the director's lists short.
constexpr size_t kMostRoomTargets = 6;
// A doorway at least this wide lets a character through (its body is under a unit across) with
// room to spare for steering; a narrower door's frame is cut back into the walls beside it.
constexpr float kLeastDoorwayWidth = 2;
// A character's tool reaches 1.2 ahead of its centre and its body 0.42 behind: one that touches a
// door's closing trigger from this far past the doorway's middle is clear of a leaf of any cell
// size, so the leaf never rises under it and pushes it back out in front.
constexpr float kClosingTriggerClearance = 1.8f;
// Where the door prefab's closing trigger begins past the doorway's middle, in cells.
constexpr float kPrefabClosingTriggerStart = 1;

nlohmann::json Json(Vec3 v) { return {v.x, v.y, v.z}; }

// Rectangles of cells, left to right and top to bottom, that together cover every cell `wanted`
// holds exactly once: each grows right as far as it can, then down as far as its whole row goes.
struct CellRect {
  MapCell first;
  int columns = 1;
  int rows = 1;
};

template <class Wanted>
std::vector<CellRect> CoverCells(const LevelMap& map, Wanted wanted) {
  std::vector<char> covered(static_cast<size_t>(map.Width() * map.Height()), 0);
  auto uncovered = [&](int x, int y) {
    return x < map.Width() && y < map.Height() && !covered[static_cast<size_t>(x + map.Width() * y)] &&
           wanted(MapCell{x, y});
  };
  std::vector<CellRect> rects;
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      if (!uncovered(x, y)) continue;
      CellRect rect{{x, y}};
      while (uncovered(x + rect.columns, y)) ++rect.columns;
      auto rowFree = [&](int row) {
        for (int i = 0; i < rect.columns; ++i) {
          if (!uncovered(x + i, row)) return false;
        }
        return true;
      };
      while (rowFree(y + rect.rows)) ++rect.rows;
      for (int j = 0; j < rect.rows; ++j) {
        for (int i = 0; i < rect.columns; ++i) covered[static_cast<size_t>(x + i + map.Width() * (y + j))] = 1;
      }
      rects.push_back(rect);
    }
  }
  return rects;
}

MapGround GroundOf(const LevelMap& map, MapCell cell) { return FindLegendRow(map.At(cell))->ground; }

// A rectangle on the ground plane, in world units.
struct GroundRect {
  float minX = 0;
  float minZ = 0;
  float maxX = 0;
  float maxZ = 0;

  bool Overlaps(const GroundRect& other) const {
    return minX < other.maxX && other.minX < maxX && minZ < other.maxZ && other.minZ < maxZ;
  }
};

// What is left of `rect` with `hole` taken out: up to four rectangles, the strips beside the hole
// across the whole rectangle first, then those above and below it.
std::vector<GroundRect> CutOut(const GroundRect& rect, const GroundRect& hole) {
  if (!rect.Overlaps(hole)) return {rect};
  std::vector<GroundRect> left;
  if (hole.minX > rect.minX) left.push_back({rect.minX, rect.minZ, hole.minX, rect.maxZ});
  if (hole.maxX < rect.maxX) left.push_back({hole.maxX, rect.minZ, rect.maxX, rect.maxZ});
  float minX = std::max(rect.minX, hole.minX);
  float maxX = std::min(rect.maxX, hole.maxX);
  if (hole.minZ > rect.minZ) left.push_back({minX, rect.minZ, maxX, hole.minZ});
  if (hole.maxZ < rect.maxZ) left.push_back({minX, hole.maxZ, maxX, rect.maxZ});
  return left;
}

nlohmann::json BoxObject(const std::string& name, Vec3 position, Vec3 scale, std::string_view material) {
  return {{"name", name},
          {"position", Json(position)},
          {"scale", Json(scale)},
          {"components",
           {{{"type", "MeshFilter"}, {"_primitive", "box"}}, {{"type", "MeshRenderer"}, {"_material", material}}}}};
}

// Every character is one the legend knows, and of a kind that is built.
void CheckCharacters(const LevelMap& map) {
  for (int y = 0; y < map.Height(); ++y) {
    for (int x = 0; x < map.Width(); ++x) {
      char mark = map.At({x, y});
      const MapLegendRow* row = FindLegendRow(mark);
      if (!row) map.Fail(MapCell{x, y}, "unknown map character " + QuoteMapText(std::string_view(&mark, 1)));
      if (!row->unavailable.empty())
        map.Fail(MapCell{x, y}, std::string(1, mark) + ": " + std::string(row->unavailable));
    }
  }
}

void CheckSize(const LevelMap& map) {
  long long blocks = static_cast<long long>(map.Width()) * map.cell * map.Height() * map.cell;
  if (blocks <= kMostGroundBlocks) return;
  map.Fail(MapPlace{map.firstRowLine, 1}, "the level is too big: " + std::to_string(map.Width()) + " × " +
                                              std::to_string(map.Height()) + " cells of " + std::to_string(map.cell) +
                                              " units make " + std::to_string(blocks) + " ground blocks, more than " +
                                              std::to_string(kMostGroundBlocks));
}

void CheckCrown(const MapScene& scene) {
  const LevelMap& map = scene.Map();
  std::vector<MapMark> crowns = scene.MarksOf('C');
  if (crowns.empty()) map.Fail(MapPlace{map.firstRowLine, 1}, "no 'C': the map needs the crown's stand");
  if (crowns.size() > 1) map.Fail(crowns[1].cell, "a second 'C': a level has one crown");
  int last = scene.Rooms().count;
  if (crowns[0].room != last) {
    map.Fail(crowns[0].cell, "the crown stands in room " + std::to_string(crowns[0].room) +
                                 "; it belongs in the last room, room " + std::to_string(last));
  }
}

void CheckKeys(const MapScene& scene) {
  std::set<int> roomsWithKeys;
  for (const MapMark& key : scene.MarksOf('K')) roomsWithKeys.insert(key.room);
  for (const MapDoor& door : scene.Rooms().doors) {
    if (roomsWithKeys.count(door.fromRoom)) continue;
    scene.Map().Fail(door.cells.front(), "room " + std::to_string(door.fromRoom) +
                                             " has a door onward and no key in it: put a 'K' in the room");
  }
}

void CheckPointers(const MapScene& scene) {
  const LevelMap& map = scene.Map();
  bool missing = false;
  for (char digit = '1'; digit <= '9'; ++digit) {
    std::vector<MapMark> pointers = scene.MarksOf(digit);
    if (pointers.empty()) {
      missing = true;
      continue;
    }
    if (!map.tutorial) map.Fail(pointers[0].cell, "tutorial pointers belong in tutorial maps ('tutorial: yes')");
    if (pointers.size() > 1) map.Fail(pointers[1].cell, "a second pointer " + std::string(1, digit));
    if (missing)
      map.Fail(pointers[0].cell,
               "pointer " + std::string(1, digit) + " comes without pointer " + std::string(1, char(digit - 1)));
  }
}

// Lists of one value a mark must not outnumber the marks.
void CheckHeaderCounts(const MapScene& scene) {
  for (const MapHeaderKey& key : MapHeaderKeys()) {
    if (key.mark == 0) continue;
    auto found = scene.Map().headers.find(key.key);
    if (found == scene.Map().headers.end()) continue;
    size_t marks = scene.MarksOf(key.mark).size();
    if (found->second.wholeNumbers.size() <= marks) continue;
    scene.Map().Fail(found->second.at, std::string(key.key) + " gives " +
                                           std::to_string(found->second.wholeNumbers.size()) + " values for " +
                                           std::to_string(marks) + " '" + std::string(1, key.mark) +
                                           "' marks: one value a mark");
  }
}

}  // namespace

MapScene::MapScene(const LevelMap& map, const MapRooms& rooms)
    : _map(map),
      _rooms(rooms),
      _roomTargets(static_cast<size_t>(MapRooms::kMostRooms) + 1),
      _doorPoints(static_cast<size_t>(MapRooms::kMostRooms) + 1) {}

std::vector<MapMark> MapScene::MarksOf(char mark) const {
  std::vector<MapMark> marks;
  for (int y = 0; y < _map.Height(); ++y) {
    for (int x = 0; x < _map.Width(); ++x) {
      if (_map.At({x, y}) != mark) continue;
      marks.push_back({mark, {x, y}, _rooms.RoomOf(_map, {x, y}), static_cast<int>(marks.size()) + 1});
    }
  }
  return marks;
}

Vec3 MapScene::FloorPosition(MapCell cell) const {
  float c = CellSize();
  return {(static_cast<float>(cell.x) + 0.5f) * c - static_cast<float>(_map.Width()) * c * 0.5f, kFloorTop,
          (static_cast<float>(_map.Height() - cell.y) - 0.5f) * c};
}

std::string MapScene::Add(nlohmann::json object) {
  std::string path = "/" + object["name"].get<std::string>();
  _objects.push_back(std::move(object));
  return path;
}

nlohmann::json MapScene::PrefabAt(std::string_view prefab, const std::string& name, MapCell cell) const {
  return {{"prefab", prefab},
          {"name", name},
          {"position", Json(FloorPosition(cell))},
          {"source", _map.Where(_map.PlaceOf(cell))}};
}

nlohmann::json& MapScene::LevelController() { return _objects[_controllerIndex]["components"][0]; }

const std::vector<std::string>& MapScene::RoomTargets(int room) const {
  return _roomTargets[static_cast<size_t>(std::clamp(room, 0, MapRooms::kMostRooms))];
}

const std::vector<std::string>& MapScene::DoorPoints(int room) const {
  return _doorPoints[static_cast<size_t>(std::clamp(room, 0, MapRooms::kMostRooms))];
}

nlohmann::json MapScene::Build() {
  AddCoreObjects();
  AddTerrain();
  AddOpenFloor();
  AddFloorAndWalls();
  AddSurround();
  AddDoors();
  AddRoomPoints();
  AddMarks();
  std::string name = std::filesystem::path(_map.file).stem().string();
  return {{"name", name}, {"objects", std::move(_objects)}};
}

void MapScene::AddCoreObjects() {
  _controllerIndex = _objects.size();
  Add({{"name", "GameController"},
       {"components",
        {{{"type", "GameController"},
          {"IsTutorial", _map.tutorial},
          {"_tutorialArrows", nlohmann::json::array()},
          {"_levelClippers", nlohmann::json::array()}}}}});
  std::string ground(EnumNames<TerrainType>::List()[static_cast<size_t>(_map.ground)].first);
  Add({{"name", "TerrainController"}, {"components", {{{"type", "TerrainController"}, {"Type", ground}}}}});
  Add({{"name", "Navigation"},
       {"components", {{{"type", "NavSurface"}, {"_agentRadius", 0.45}, {"_agentHeight", 1.6}}}}});
  Add({{"prefab", "camera_rig"}, {"name", "CameraRig"}});
  nlohmann::json hud = {{"prefab", "hud"}, {"name", "HUD"}};
  hud["overrides"] = {{{"path", "LevelCard/Idea"}, {"components", {{{"type", "UiText"}, {"_text", _map.idea}}}}}};
  if (const std::string& hint = _map.Text("hint"); !hint.empty()) {
    hud["overrides"].push_back({{"path", "Hint"}, {"active", true}});
    hud["overrides"].push_back({{"path", "Hint/Text"}, {"components", {{{"type", "UiText"}, {"_text", hint}}}}});
  }
  Add(std::move(hud));
}

void MapScene::AddTerrain() {
  float width = static_cast<float>(_map.Width()) * CellSize();
  float depth = static_cast<float>(_map.Height()) * CellSize();
  Add({{"prefab", "terrain"},
       {"name", "Terrain"},
       {"position", {0, 0, depth * 0.5f}},
       {"overrides", {{{"path", "Origin"}, {"scale", {width, 1, depth}}}}}});
}

void MapScene::AddOpenFloor() {
  nlohmann::json rects = nlohmann::json::array();
  auto open = [&](MapCell cell) { return GroundOf(_map, cell) == MapGround::OpenFloor; };
  float half = CellSize() * 0.5f;
  for (const CellRect& rect : CoverCells(_map, open)) {
    Vec3 first = FloorPosition(rect.first);
    Vec3 last = FloorPosition({rect.first.x + rect.columns - 1, rect.first.y + rect.rows - 1});
    rects.push_back({first.x - half, last.z - half, last.x + half, first.z + half});
  }
  // After the terrain, so the grid it cuts is built when it starts.
  Add({{"name", "OpenFloor"}, {"components", {{{"type", "OpenFloor"}, {"_rects", rects}}}}});
}

float MapScene::DoorwayWidth(const MapDoor& door) const {
  return std::max(static_cast<float>(door.cells.size()) * CellSize(), kLeastDoorwayWidth);
}

Vec3 MapScene::DoorCentre(const MapDoor& door) const {
  return (FloorPosition(door.cells.front()) + FloorPosition(door.cells.back())) * 0.5f;
}

void MapScene::AddFloorAndWalls() {
  float width = static_cast<float>(_map.Width()) * CellSize();
  float depth = static_cast<float>(_map.Height()) * CellSize();
  nlohmann::json floor = BoxObject("Floor", {0, kFloorTop - kFloorThickness * 0.5f, depth * 0.5f},
                                   {width, kFloorThickness, depth}, "Floor");
  floor["components"].push_back({{"type", "NavGeometry"}, {"_kind", "WalkableFloor"}});
  Add(std::move(floor));

  auto wall = [&](MapCell cell) { return GroundOf(_map, cell) == MapGround::Wall; };
  float half = CellSize() * 0.5f;
  std::vector<GroundRect> pieces;
  for (const CellRect& rect : CoverCells(_map, wall)) {
    Vec3 first = FloorPosition(rect.first);
    Vec3 last = FloorPosition({rect.first.x + rect.columns - 1, rect.first.y + rect.rows - 1});
    pieces.push_back({first.x - half, last.z - half, last.x + half, first.z + half});
  }
  // Every doorway as wide as a character needs, taken out of the walls beside a narrow door.
  for (const MapDoor& door : _rooms.doors) {
    // A door as wide as its cells leaves the walls as they are.
    if (DoorwayWidth(door) <= static_cast<float>(door.cells.size()) * CellSize()) continue;
    Vec3 centre = DoorCentre(door);
    float along = DoorwayWidth(door) * 0.5f;
    float alongX = door.alongRow ? along : half;
    float alongZ = door.alongRow ? half : along;
    GroundRect doorway{centre.x - alongX, centre.z - alongZ, centre.x + alongX, centre.z + alongZ};
    std::vector<GroundRect> kept;
    for (const GroundRect& piece : pieces) {
      for (const GroundRect& left : CutOut(piece, doorway)) kept.push_back(left);
    }
    pieces = std::move(kept);
  }
  nlohmann::json walls = nlohmann::json::array();
  for (const GroundRect& piece : pieces) {
    Vec3 centre((piece.minX + piece.maxX) * 0.5f, kFloorTop + kWallHeight * 0.5f, (piece.minZ + piece.maxZ) * 0.5f);
    Vec3 size(piece.maxX - piece.minX, kWallHeight, piece.maxZ - piece.minZ);
    nlohmann::json box = BoxObject("Wall" + std::to_string(walls.size() + 1), centre, size, "Wall");
    box["components"].push_back({{"type", "BoxCollider"}, {"_size", {1, 1, 1}}});
    box["components"].push_back({{"type", "NavGeometry"}, {"_kind", "BlockingWall"}});
    walls.push_back(std::move(box));
  }
  Add({{"name", "Walls"}, {"children", std::move(walls)}});
}

// Four slabs of the level's ground around the map, level with the ground inside, to be seen
// only: nothing digs, stands or walks there, and the outer walls stand up out of it.
void MapScene::AddSurround() {
  float width = static_cast<float>(_map.Width()) * CellSize();
  float depth = static_cast<float>(_map.Height()) * CellSize();
  float bottom = kFloorTop - kFloorThickness;
  float height = kGroundTop - bottom;
  float y = bottom + height * 0.5f;
  float across = width + 2 * kSurroundWidth;
  float sideX = (width + kSurroundWidth) * 0.5f;
  struct Slab {
    const char* name;
    Vec3 centre;
    Vec3 size;
  };
  const Slab slabs[] = {
      {"Near", {0, y, -kSurroundWidth * 0.5f}, {across, height, kSurroundWidth}},
      {"Far", {0, y, depth + kSurroundWidth * 0.5f}, {across, height, kSurroundWidth}},
      {"Left", {-sideX, y, depth * 0.5f}, {kSurroundWidth, height, depth}},
      {"Right", {sideX, y, depth * 0.5f}, {kSurroundWidth, height, depth}},
  };
  nlohmann::json children = nlohmann::json::array();
  std::string ground(EnumNames<TerrainType>::List()[static_cast<size_t>(_map.ground)].first);
  for (const Slab& slab : slabs) children.push_back(BoxObject(slab.name, slab.centre, slab.size, ground));
  Add({{"name", "Surround"}, {"children", std::move(children)}});
}

void MapScene::AddDoors() {
  int number = 0;
  for (const MapDoor& door : _rooms.doors) {
    // The door's +z points into the room it leads to; 0 faces up the map.
    float yaw = door.alongRow ? (door.leadsDownOrRight ? 180.0f : 0.0f) : (door.leadsDownOrRight ? 90.0f : 270.0f);
    float width = DoorwayWidth(door);
    // The span is scaled to the cell; a small cell's closing trigger moves out to the clearance.
    float closingShift = std::max(0.0f, kClosingTriggerClearance / CellSize() - kPrefabClosingTriggerStart);
    Add({{"prefab", "door"},
         {"name", "Door" + std::to_string(++number)},
         {"position", Json(DoorCentre(door))},
         {"rotation", {0, yaw, 0}},
         {"overrides",
          {{{"path", "Span"},
            {"scale", {width, 1, CellSize()}},
            {"components", {{{"type", "Door"}, {"_leadsToRoom", door.fromRoom + 1}}}}},
           {{"path", "Span/CloseTrigger"}, {"position", {0, 0, closingShift}}}}}});
  }
}

void MapScene::AddRoomPoints() {
  nlohmann::json rooms = nlohmann::json::array();
  for (int room = 1; room <= _rooms.count; ++room) {
    std::string roomPath = "/Rooms/Room" + std::to_string(room);
    nlohmann::json points = nlohmann::json::array();
    auto addPoint = [&](const std::string& name, MapCell cell, std::vector<std::string>& list) {
      points.push_back({{"name", name}, {"position", Json(FloorPosition(cell))}});
      list.push_back(roomPath + "/" + name);
    };
    std::vector<MapCell> cells;
    for (int y = 0; y < _map.Height(); ++y) {
      for (int x = 0; x < _map.Width(); ++x) {
        if (_rooms.RoomOf(_map, {x, y}) == room) cells.push_back({x, y});
      }
    }
    // Spread evenly through the room in reading order.
    size_t count = std::min(kMostRoomTargets, cells.size());
    for (size_t i = 0; i < count; ++i) {
      size_t index = count == 1 ? cells.size() / 2 : i * (cells.size() - 1) / (count - 1);
      addPoint("Target" + std::to_string(i + 1), cells[index], _roomTargets[static_cast<size_t>(room)]);
    }
    // A rival that has gone on ahead of the player wanders its room until the player catches up;
    // among its points are the room's keys, so it finds the way on and the race never waits for
    // it forever. The first room is left to chance: there the race for the key is the player's.
    if (room > 1) {
      int key = 0;
      for (const MapMark& mark : MarksOf('K')) {
        if (mark.room == room)
          addPoint("Key" + std::to_string(++key), mark.cell, _roomTargets[static_cast<size_t>(room)]);
      }
    }
    // A rival in the last room must be able to make for the crown.
    if (room == _rooms.count) {
      for (const MapMark& crown : MarksOf('C')) addPoint("Crown", crown.cell, _roomTargets[static_cast<size_t>(room)]);
    }
    int doorPoint = 0;
    for (const MapDoor& door : _rooms.doors) {
      if (door.fromRoom != room) continue;
      MapCell across = door.alongRow ? MapCell{0, 1} : MapCell{1, 0};
      // The points stand on this room's side, one cell in front of the doorway.
      int side = door.leadsDownOrRight ? -1 : 1;
      for (MapCell cell : door.cells) {
        MapCell front{cell.x + across.x * side, cell.y + across.y * side};
        if (_rooms.RoomOf(_map, front) != room) continue;
        addPoint("DoorPoint" + std::to_string(++doorPoint), front, _doorPoints[static_cast<size_t>(room)]);
      }
    }
    rooms.push_back({{"name", "Room" + std::to_string(room)}, {"children", std::move(points)}});
  }
  Add({{"name", "Rooms"}, {"children", std::move(rooms)}});
}

void MapScene::AddMarks() {
  for (const MapLegendRow& row : MapLegend()) {
    if (!row.place && !row.addLevelParts) continue;
    std::vector<MapMark> marks = MarksOf(row.mark);
    if (marks.empty()) continue;
    if (row.place) {
      for (const MapMark& mark : marks) row.place(*this, mark);
    }
    if (row.addLevelParts) row.addLevelParts(*this);
  }
}

nlohmann::json BuildLevelScene(const LevelMap& map) {
  CheckCharacters(map);
  MapRooms rooms = FindRooms(map);
  CheckSize(map);
  MapScene scene(map, rooms);
  CheckCrown(scene);
  CheckKeys(scene);
  CheckPointers(scene);
  CheckHeaderCounts(scene);
  return scene.Build();
}

}  // namespace tc
