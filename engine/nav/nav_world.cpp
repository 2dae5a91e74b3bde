/*
 * Holds the navigation mesh of the active scene with its query and crowd, and moves the agents
 * over it. Adding a surface only marks a build as due; scene activation, a query or a step then
 * gathers the boxes, gets the tile data from NavMeshBuilder and places the agents. Obstacles are
 * switched by changing the flags of their own polygons, after which the agents concerned ask for
 * their paths again. Each step first takes in objects the game moved, then updates the crowd, then
 * writes the results to the nodes. An agent's `_crowdIndex` is -1 while it has no place in the
 * crowd.
 */
#include "engine/nav/nav_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/platform/log.h"

namespace tc {

namespace {

// With this many placed, the crowd refuses the next agent and Place logs it.
constexpr int kMaxAgents = 128;
constexpr int kMaxQueryNodes = 4096;
// Bounds both the polygons of a path and the corners FindPath makes from them, which take 512 * 3
// = 1536 floats on the stack.
constexpr int kMaxPathPolygons = 512;
// A move of the object by more than this, not made by the agent, puts the agent where it now is.
constexpr float kMovedByGame = 1e-3f;

// The faces of a box by corner, bottom four corners first (see NavGeometry::WorldCorners).
constexpr int kBoxFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};

std::string ObjectPath(const Component& component) { return component.GetGameObject().Path(); }

}  // namespace

// The polygons a path crosses, from the mesh points nearest its ends.
struct NavWorld::PolygonPath {
  // Both ends lie on the mesh, so they can differ from the points the caller asked about.
  Vec3 start{0};
  Vec3 end{0};
  // Not initialised; only the first `count` entries mean anything.
  dtPolyRef polygons[kMaxPathPolygons];
  int count = 0;
  // Whether the last polygon is the one at the end, or the path stops short of it.
  bool reachesEnd = false;
};

struct NavWorld::Mesh {
  dtNavMesh* navMesh = dtAllocNavMesh();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  dtCrowd* crowd = dtAllocCrowd();
  NavBuildSettings settings;

  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh() {
    // The query and the crowd point into the mesh, so it goes last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(navMesh);
  }
  // The filter Build sets up, used by the queries here and by the agents alike, so a closed
  // polygon is closed to both.
  const dtQueryFilter& Filter() const { return *crowd->getFilter(0); }
  // How far from a point the mesh is looked for.
  void SearchBox(float range, float (&halfExtents)[3]) const {
    // The box reaches further up and down than sideways: a range of 0.5 with an agent height of 2
    // looks 0.5 to each side but 2 up and down.
    halfExtents[0] = range;
    halfExtents[1] = std::max(2 * range, settings.agentHeight);
    halfExtents[2] = range;
  }
  // Gives the polygon nearest `point`, or 0 when the box holds none; `onMesh` is written only when
  // there is one. Misses are remembered like hits, so asking again for a place off the mesh needs
  // no new search.
  dtPolyRef Nearest(Vec3 point, float range, Vec3& onMesh) const {
    for (size_t i = 0; i < _rememberedCount; ++i) {
      const NearestAnswer& answer = _remembered[i];
      // Compared exactly, so a point that moved by the smallest amount is searched for anew.
      if (answer.point != point || answer.range != range) continue;
      if (answer.ref) onMesh = answer.onMesh;
      return answer.ref;
    }
    float halfExtents[3];
    SearchBox(range, halfExtents);
    dtPolyRef ref = 0;
    float nearest[3];
    // Passes the vector as three floats in a row, which relies on the layout of Vec3.
    query->findNearestPoly(&point.x, halfExtents, &Filter(), &ref, nearest);
    if (ref) onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    Remember(NearestAnswer{point, range, ref, ref ? onMesh : Vec3(0)});
    return ref;
  }
  // Polygons opened or closed: the same point may now lie nearest another.
  void ForgetNearest() const { _rememberedCount = 0; }

 private:
  // The last answers of Nearest. Paths are asked for many times a frame from the same places (the
  // player, a door, a key), and the search is most of a short path's cost.
  struct NearestAnswer {
    Vec3 point;
    float range;
    dtPolyRef ref;
    Vec3 onMesh;
  };
  static constexpr size_t kRemembered = 16;

  void Remember(const NearestAnswer& answer) const {
    _remembered[_rememberNext] = answer;
    _rememberNext = (_rememberNext + 1) % kRemembered;
    _rememberedCount = std::max(_rememberedCount, _rememberNext == 0 ? kRemembered : _rememberNext);
  }

  mutable std::array<NearestAnswer, kRemembered> _remembered{};
  mutable size_t _rememberedCount = 0;
  mutable size_t _rememberNext = 0;
};

NavWorld::NavWorld(Engine& engine) : _engine(engine) {}

NavWorld::~NavWorld() = default;

// Leaves the build to the first use, so several surfaces added together cost one build.
void NavWorld::AddSurface(NavSurface& surface) {
  _surfaces.emplace_back(surface);
  _buildDue = true;
}

void NavWorld::RemoveSurface(NavSurface& surface) {
  // The first surface supplies the settings, so only its removal makes the mesh out of date. This
  // has to be found out before the list changes.
  bool wasInUse = !_surfaces.empty() && _surfaces.front().Get() == &surface;
  std::erase_if(_surfaces, [&surface](const Ref<NavSurface>& entry) { return !entry || entry.Get() == &surface; });
  if (!wasInUse) return;
  DropMesh();
  // If another surface is left, the next use builds with its settings.
  _buildDue = !_surfaces.empty();
}

void NavWorld::OnSceneActivated() { BuildIfDue(); }

void NavWorld::BuildIfDue() {
  if (_buildDue) Build();
}

bool NavWorld::HasMesh() {
  BuildIfDue();
  return _mesh != nullptr;
}

// Drops the old mesh before trying, so after a failure there is no mesh rather than one that no
// longer fits the scene.
bool NavWorld::Build() {
  // Cleared before anything can fail; otherwise each later query would repeat a failing build.
  _buildDue = false;
  // Entries whose surface is gone are removed, so that front() below is a living one.
  std::erase_if(_surfaces, [](const Ref<NavSurface>& entry) { return !entry; });
  DropMesh();
  const std::string scene = _engine.ActiveSceneName().empty() ? "(built in code)" : _engine.ActiveSceneName();
  if (_surfaces.empty()) {
    _engine.Log().Error("navigation mesh for scene '" + scene + "' was not built: the scene has no NavSurface");
    return false;
  }
  NavBuildInput input;
  // Set before the obstacles are gathered, since their boxes are widened by the agent radius and
  // lowered by the climb.
  input.settings = _surfaces.front()->Settings();
  GatherGeometry(input);
  GatherObstacles(input);
  std::string error;
  std::string bakeProblem;
  NavMeshData data = NavMeshBuilder::Build(input, error, _engine.GetServices().bakeFolder, &bakeProblem);
  if (!bakeProblem.empty()) _engine.Log().Warning("navigation mesh for scene '" + scene + "': " + bakeProblem);
  if (!data.data) {
    _engine.Log().Error("navigation mesh for scene '" + scene + "' was not built: " + error);
    return false;
  }

  // Kept local until it is complete: an early return frees it and leaves `_mesh` null.
  auto mesh = std::make_unique<Mesh>();
  mesh->settings = input.settings;
  // The mesh owns the data from here on, and frees it.
  if (dtStatusFailed(mesh->navMesh->init(data.data.get(), data.size, DT_TILE_FREE_DATA))) {
    _engine.Log().Error("navigation mesh for scene '" + scene + "' was not built: Detour refused the mesh data");
    return false;
  }
  // Released only once Detour has accepted it. After a refusal the pointer still owns the data and
  // frees it; after a success, keeping it would free the data twice.
  data.data.release();
  // The largest agent the crowd prepares for: a radius of 0.5 gives 2, a radius of 1.5 gives 3.
  float maxAgentRadius = std::max(2.0f, 2 * input.settings.agentRadius);
  if (dtStatusFailed(mesh->query->init(mesh->navMesh, kMaxQueryNodes)) ||
      !mesh->crowd->init(kMaxAgents, maxAgentRadius, mesh->navMesh)) {
    _engine.Log().Error("navigation mesh for scene '" + scene + "' was not built: out of memory for the crowd");
    return false;
  }
  dtQueryFilter* filter = mesh->crowd->getEditableFilter(0);
  // A polygon passes with at least one included flag and no excluded one, so flag 1 is open and
  // flag 2 is shut.
  filter->setIncludeFlags(NavMeshBuilder::kWalkFlag);
  filter->setExcludeFlags(NavMeshBuilder::kClosedFlag);
  // SetAreaClosed and Place below both work on `_mesh`.
  _mesh = std::move(mesh);

  // An obstacle's area is its index plus one, as GatherObstacles numbered them. Whether it is
  // enabled is not part of the build input, so the mesh comes with all boxes open. Closing them
  // before the agents are placed keeps agents off those polygons.
  for (size_t i = 0; i < _obstacles.size(); ++i) {
    if (_obstacles[i] && _obstacles[i]->IsActiveAndEnabled()) SetAreaClosed(static_cast<unsigned char>(i + 1), true);
  }
  for (NavAgent* agent : _agents) Place(*agent);
  return true;
}

// Crowd indices and obstacle areas mean nothing without the mesh they came from, so they are reset
// with it. Destinations are kept, and Place asks for them again after the next build.
void NavWorld::DropMesh() {
  for (NavAgent* agent : _agents) agent->_crowdIndex = -1;
  for (Ref<NavObstacle>& obstacle : _obstacles) {
    if (obstacle) obstacle->_area = 0;
  }
  _obstacles.clear();
  _mesh.reset();
}

// Adds each marked box as 8 shared vertices and 12 triangles, two for each of its six faces.
void NavWorld::GatherGeometry(NavBuildInput& input) {
  for (NavGeometry* geometry : _engine.FindAll<NavGeometry>()) {
    Vec3 corners[8];
    geometry->WorldCorners(corners);
    Vec3 middle(0);
    for (Vec3 corner : corners) middle += corner / 8.0f;
    // Where this box's corners begin in the shared list; the third box starts at vertex 16.
    int first = static_cast<int>(input.vertices.size() / 3);
    for (Vec3 corner : corners) input.vertices.insert(input.vertices.end(), {corner.x, corner.y, corner.z});
    bool floor = geometry->Kind() == NavGeometryKind::WalkableFloor;
    for (const auto& face : kBoxFaces) {
      Vec3 a = corners[face[0]];
      Vec3 b = corners[face[1]];
      Vec3 c = corners[face[2]];
      // Half way along the diagonal from a to c; seen from the box's middle it tells which way is
      // out.
      Vec3 faceMiddle = (a + c) * 0.5f;
      // Wound so the face looks out of the box: only a top face faces up and can be walked on.
      bool outward = glm::dot(glm::cross(b - a, c - a), faceMiddle - middle) >= 0;
      // Swapping the second and fourth corner turns 0, 1, 2, 3 into 0, 3, 2, 1 and so reverses the
      // winding. Testing the real corners makes this hold for mirrored boxes too.
      int i0 = first + face[0];
      int i1 = first + (outward ? face[1] : face[3]);
      int i2 = first + face[2];
      int i3 = first + (outward ? face[3] : face[1]);
      // The quad is split along its diagonal. Two flags go in for the two triangles, because
      // TriangleAreas reads one flag per triangle.
      input.triangles.insert(input.triangles.end(), {i0, i1, i2, i0, i2, i3});
      input.floorTriangles.insert(input.floorTriangles.end(), {floor, floor});
    }
  }
}

// Fills `_obstacles` and the input's boxes in step, so that area n stands for entry n - 1.
// DropMesh must have emptied `_obstacles` before.
void NavWorld::GatherObstacles(NavBuildInput& input) {
  // Every obstacle of the scene, switched on or not: each needs polygons of its own to close.
  std::vector<NavObstacle*> obstacles;
  for (GameObject* root : _engine.RootObjects()) {
    for (NavObstacle* obstacle : root->GetComponentsInChildren<NavObstacle>(true)) obstacles.push_back(obstacle);
  }
  // The order decides the area numbers, the input key and which obstacles are left out past the
  // limit. Sorting by creation id keeps it from depending on where each one hangs in the scene.
  std::sort(obstacles.begin(), obstacles.end(),
            [](const NavObstacle* a, const NavObstacle* b) { return a->CreationId() < b->CreationId(); });
  const NavBuildSettings& settings = input.settings;
  for (NavObstacle* obstacle : obstacles) {
    // Areas 1 to 62 are for boxes, as 0 means unwalkable and 63 plain floor. The loop goes on, so
    // each one left out gets its own warning.
    if (_obstacles.size() >= NavMeshBuilder::kMaxObstacleArea) {
      _engine.Log().Warning("navigation obstacle '" + ObjectPath(*obstacle) +
                            "' was left out of the mesh: a level holds at most 62 obstacles");
      continue;
    }
    Node& node = obstacle->GetNode();
    // Taken without sign, and kept above zero because the radius is divided by it.
    Vec3 scale = glm::max(glm::abs(node.LossyScale()), Vec3(1e-6f));
    // Widened by the agents' radius, so that no agent's body reaches into the box.
    Vec3 half = glm::abs(obstacle->Size()) * 0.5f;
    // The radius is divided by the scale because TransformPoint multiplies it in again. With size
    // 3, scale 2 and radius 0.5 the local reach is 1.5 + 0.25 = 1.75, which is 3.5 in the world:
    // half the box, 3, plus the radius.
    Vec2 reach(half.x + settings.agentRadius / scale.x, half.z + settings.agentRadius / scale.z);
    NavBuildInput::AreaBox box;
    // Starts from the centre's height, so the minimum and maximum below have a real value to grow
    // from.
    box.low = box.high = node.TransformPoint(obstacle->Center()).y;
    // The corners go round the box in order; a crossing order would not give a convex outline.
    for (Vec2 corner :
         {Vec2(-reach.x, -reach.y), Vec2(reach.x, -reach.y), Vec2(reach.x, reach.y), Vec2(-reach.x, reach.y)}) {
      // Both ends of each upright edge are measured, so a tilted box still gets its full height
      // range.
      for (float y : {-half.y, half.y}) {
        Vec3 world = node.TransformPoint(obstacle->Center() + Vec3(corner.x, y, corner.y));
        box.low = std::min(box.low, world.y);
        box.high = std::max(box.high, world.y);
      }
      Vec3 world = node.TransformPoint(obstacle->Center() + Vec3(corner.x, 0, corner.y));
      box.footprint.insert(box.footprint.end(), {world.x, world.y, world.z});
    }
    // A box standing on the floor starts level with it: reach a step below to catch the floor.
    box.low -= settings.agentMaxClimb + settings.cellHeight;
    // Added first, so the new size is the area number: the first obstacle gets 1.
    _obstacles.emplace_back(obstacle);
    box.area = static_cast<unsigned char>(_obstacles.size());
    obstacle->_area = box.area;
    input.areaBoxes.push_back(std::move(box));
  }
}

// Finds the polygons of one area and sets their flags. Needs `_mesh`.
void NavWorld::SetAreaClosed(unsigned char area, bool closed) {
  _mesh->ForgetNearest();
  const dtNavMesh& navMesh = *_mesh->navMesh;
  for (int t = 0; t < navMesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = navMesh.getTile(t);
    // Detour keeps a fixed number of tile slots, and an unused one has no header.
    if (!tile || !tile->header) continue;
    dtPolyRef base = navMesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      if (tile->polys[i].getArea() != area) continue;
      // A polygon's reference is its tile's base with the index in the low bits. The flags are
      // replaced, not added to, so a polygon is either open or closed.
      _mesh->navMesh->setPolyFlags(base | static_cast<dtPolyRef>(i),
                                   closed ? NavMeshBuilder::kClosedFlag : NavMeshBuilder::kWalkFlag);
    }
  }
}

// Serves both directions by asking the obstacle for its state, so that state must already be the
// new one when this is called. Without a mesh there is nothing to do, as the next build closes the
// enabled boxes itself.
void NavWorld::ObstacleSwitched(NavObstacle& obstacle) {
  if (!_mesh || obstacle._area == 0) {
    // Added after the mesh was built: it has no polygons to close.
    if (_mesh && obstacle.IsActiveAndEnabled()) {
      _engine.Log().Warning("navigation obstacle '" + ObjectPath(obstacle) +
                            "' came after the navigation mesh was built and blocks nothing");
    }
    return;
  }
  bool closed = obstacle.IsActiveAndEnabled();
  SetAreaClosed(obstacle._area, closed);
  // Closing cuts the paths through it; opening may give a shorter way to whoever waits.
  Replan(!closed);
}

// Asks for new paths for all agents with a destination, or only for those whose present corridor
// holds a closed polygon.
void NavWorld::Replan(bool everyone) {
  for (NavAgent* agent : _agents) {
    if (agent->_crowdIndex < 0 || !agent->_hasDestination) continue;
    const dtCrowdAgent* crowdAgent = _mesh->crowd->getAgent(agent->_crowdIndex);
    bool crossesClosed = false;
    const dtPolyRef* path = crowdAgent->corridor.getPath();
    for (int i = 0; i < crowdAgent->corridor.getPathCount() && !crossesClosed; ++i) {
      // Stays 0 if Detour does not know the polygon, which then counts as not closed.
      unsigned short flags = 0;
      _mesh->navMesh->getPolyFlags(path[i], &flags);
      crossesClosed = (flags & NavMeshBuilder::kClosedFlag) != 0;
    }
    if (everyone || crossesClosed) RequestMove(*agent);
  }
}

void NavWorld::AddAgent(NavAgent& agent) {
  // Adding an agent twice changes nothing.
  if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
  _agents.push_back(&agent);
  agent._crowdIndex = -1;
  agent._hasDestination = false;
  // Before the level's mesh is built, the build places it.
  if (_mesh) Place(agent);
}

void NavWorld::RemoveAgent(NavAgent& agent) {
  Unplace(agent);
  agent._hasDestination = false;
  // The list holds plain pointers, so an agent must be removed before it is destroyed.
  std::erase(_agents, &agent);
}

// Puts an agent without a crowd slot on the mesh point nearest its object. Needs `_mesh`; when it
// fails it logs why and leaves `_crowdIndex` at the -1 the caller set.
void NavWorld::Place(NavAgent& agent) {
  Vec3 at = agent.GetNode().Position();
  Vec3 onMesh;
  // At least 1 unit: a radius of 0.3 searches 1, a radius of 0.8 searches 1.6.
  float range = std::max(1.0f, 2 * agent._radius);
  dtPolyRef ref = _mesh->Nearest(at, range, onMesh);
  if (!ref) {
    _engine.Log().Warning("navigation agent '" + ObjectPath(agent) + "' is not near the navigation mesh");
    return;
  }
  // Zeroed, which also selects filter 0, the one Build set up.
  dtCrowdAgentParams params{};
  params.radius = agent._radius;
  params.height = agent._height;
  params.maxAcceleration = agent._acceleration;
  params.maxSpeed = agent._speed;
  // Both ranges grow with the agent: a radius of 0.5 gives 6 units here and 15 for the path.
  params.collisionQueryRange = agent._radius * 12;
  params.pathOptimizationRange = agent._radius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.separationWeight = 2;
  int index = _mesh->crowd->addAgent(&onMesh.x, &params);
  if (index < 0) {
    _engine.Log().Warning("navigation agent '" + ObjectPath(agent) + "' found the crowd full");
    return;
  }
  agent._crowdIndex = index;
  // The object's own position, not the mesh point; storing the mesh point would make the gap
  // between them look like a move by the game at the next step.
  agent._placedAt = at;
  // An agent placed again after a rebuild, a warp or a move goes on to where it was heading.
  if (agent._hasDestination) RequestMove(agent);
}

void NavWorld::Unplace(NavAgent& agent) {
  if (_mesh && agent._crowdIndex >= 0) _mesh->crowd->removeAgent(agent._crowdIndex);
  agent._crowdIndex = -1;
}

// The destination is stored before the request, so even if the request fails, a later replan or
// placing tries it again. An agent without a crowd slot stores nothing.
bool NavWorld::SetDestination(NavAgent& agent, Vec3 target) {
  BuildIfDue();
  if (!_mesh || agent._crowdIndex < 0) return false;
  agent._destination = target;
  agent._hasDestination = true;
  return RequestMove(agent);
}

// Needs a mesh and a placed agent. True means the crowd took the request, not that the target can
// be reached; the path itself is worked out during later updates.
bool NavWorld::RequestMove(NavAgent& agent) {
  Vec3 onMesh;
  float range = std::max(2.0f, 4 * agent._radius);
  dtPolyRef ref = _mesh->Nearest(agent._destination, range, onMesh);
  if (!ref) return false;
  return _mesh->crowd->requestMoveTarget(agent._crowdIndex, ref, &onMesh.x);
}

void NavWorld::ResetPath(NavAgent& agent) {
  if (_mesh && agent._crowdIndex >= 0) _mesh->crowd->resetMoveTarget(agent._crowdIndex);
}

// Begins with the crowd's present values, so radius, height and flags stay as they are. An agent
// not yet placed needs nothing, since Place reads its fields then.
void NavWorld::ParametersChanged(NavAgent& agent) {
  if (!_mesh || agent._crowdIndex < 0) return;
  dtCrowdAgentParams params = _mesh->crowd->getAgent(agent._crowdIndex)->params;
  params.maxSpeed = agent._speed;
  params.maxAcceleration = agent._acceleration;
  _mesh->crowd->updateAgentParameters(agent._crowdIndex, &params);
}

bool NavWorld::IsOnMesh(const NavAgent& agent) {
  BuildIfDue();
  if (!_mesh || agent._crowdIndex < 0) return false;
  const dtCrowdAgent* crowdAgent = _mesh->crowd->getAgent(agent._crowdIndex);
  return crowdAgent->active && crowdAgent->state != DT_CROWDAGENT_STATE_INVALID;
}

Vec3 NavWorld::VelocityOf(const NavAgent& agent) const {
  if (!_mesh || agent._crowdIndex < 0) return Vec3(0);
  const float* velocity = _mesh->crowd->getAgent(agent._crowdIndex)->vel;
  return Vec3(velocity[0], velocity[1], velocity[2]);
}

// Moves the object between leaving the crowd and joining it, because Place starts from the node's
// position. Without a mesh the object stays put; with no mesh near the new position it has moved,
// yet the result is false.
bool NavWorld::Warp(NavAgent& agent, Vec3 position) {
  BuildIfDue();
  if (!_mesh) return false;
  Unplace(agent);
  agent.GetNode().SetPosition(position);
  Place(agent);
  return agent._crowdIndex >= 0;
}

bool NavWorld::SamplePosition(Vec3 point, float range, Vec3& onMesh) {
  BuildIfDue();
  return _mesh && _mesh->Nearest(point, range, onMesh) != 0;
}

// A path that stops short still fills `corners` but gives false, so a caller can walk part of the
// way. No corners at all means that an end was off the mesh or no path was found.
bool NavWorld::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) {
  corners.clear();
  PolygonPath path;
  if (!FindPolygons(from, to, path)) return false;
  float points[kMaxPathPolygons * 3];
  int pointCount = 0;
  _mesh->query->findStraightPath(&path.start.x, &path.end.x, path.polygons, path.count, points, nullptr, nullptr,
                                 &pointCount, kMaxPathPolygons);
  for (int i = 0; i < pointCount; ++i) corners.emplace_back(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
  return path.reachesEnd;
}

bool NavWorld::PathReaches(Vec3 from, Vec3 to) {
  PolygonPath path;
  return FindPolygons(from, to, path) && path.reachesEnd;
}

// Looks up both ends within 2 units and fills `path`. True for a partial path too, so callers that
// need to arrive must read `reachesEnd`.
bool NavWorld::FindPolygons(Vec3 from, Vec3 to, PolygonPath& path) {
  BuildIfDue();
  if (!_mesh) return false;
  dtPolyRef startRef = _mesh->Nearest(from, 2, path.start);
  dtPolyRef endRef = _mesh->Nearest(to, 2, path.end);
  if (!startRef || !endRef) return false;
  _mesh->query->findPath(startRef, endRef, &path.start.x, &path.end.x, &_mesh->Filter(), path.polygons, &path.count,
                         kMaxPathPolygons);
  // Also keeps the index below from going to -1.
  if (path.count == 0) return false;
  // When the end is cut off, Detour returns the way to the polygon it found closest to it, so the
  // last polygon tells the two cases apart.
  path.reachesEnd = path.polygons[path.count - 1] == endRef;
  return true;
}

// True whenever the line could be followed, even if it was stopped at an edge; `end` shows how far
// it got, at the height of `to`.
bool NavWorld::WalkableLineEnd(Vec3 from, Vec3 to, Vec3& end) {
  BuildIfDue();
  if (!_mesh) return false;
  Vec3 start;
  dtPolyRef startRef = _mesh->Nearest(from, 1, start);
  if (!startRef) return false;
  float hitShare = 0;
  float hitNormal[3];
  dtPolyRef crossed[kMaxPathPolygons];
  int crossedCount = 0;
  // Levelled with the start, since the raycast follows the mesh in x and z only.
  Vec3 target(to.x, start.y, to.z);
  dtStatus status = _mesh->query->raycast(startRef, &start.x, &target.x, &_mesh->Filter(), &hitShare, hitNormal,
                                          crossed, &crossedCount, kMaxPathPolygons);
  if (dtStatusFailed(status)) return false;
  // Past 1 (FLT_MAX) the line never left the mesh.
  float share = std::min(hitShare, 1.0f);
  // With a start at x = 0, a target at x = 10 and a share of 0.4, the line ends at x = 4.
  Vec3 reached = start + (target - start) * share;
  end = Vec3(reached.x, to.y, reached.z);
  return true;
}

void NavWorld::OnNavigationStep(float deltaSeconds) {
  BuildIfDue();
  if (!_mesh || deltaSeconds <= 0) return;
  // Objects the game moved itself take their agents along.
  for (NavAgent* agent : _agents) {
    if (agent->_crowdIndex < 0) continue;
    Vec3 at = agent->GetNode().Position();
    // Measured against where the last placing or step left the object, so the agent's own motion
    // does not count.
    if (glm::length(at - agent->_placedAt) <= kMovedByGame) continue;
    // The agent leaves the crowd and joins anew at the new spot, which sets its velocity back to
    // zero; Place asks for its destination again.
    Unplace(*agent);
    Place(*agent);
  }
  _mesh->crowd->update(deltaSeconds, nullptr);
  for (NavAgent* agent : _agents) {
    // Checked again, as placing may have failed in the loop above.
    if (agent->_crowdIndex >= 0) Follow(*agent, deltaSeconds);
  }
}

void NavWorld::Follow(NavAgent& agent, float deltaSeconds) {
  const dtCrowdAgent* crowdAgent = _mesh->crowd->getAgent(agent._crowdIndex);
  Node& node = agent.GetNode();
  Vec3 position(crowdAgent->npos[0], crowdAgent->npos[1], crowdAgent->npos[2]);
  // The flat part of the velocity: the y of this vector is the world's z.
  Vec2 motion(crowdAgent->vel[0], crowdAgent->vel[2]);
  // Standing still (or nearly): keep the heading.
  if (!agent._updateRotation || glm::dot(motion, motion) < 1e-4f) {
    node.SetPosition(position);
  } else {
    // The heading turns toward the motion; position and turn go in together, so the agent's
    // whole body is marked moved once.
    Vec3 forward = node.Forward();
    // Degrees about the up axis counted from +z: facing +z is 0, facing +x is 90.
    float current = glm::degrees(std::atan2(forward.x, forward.z));
    float wanted = glm::degrees(std::atan2(motion.x, motion.y));
    // Takes the short way round: from 170 to -170 the plain difference is -340, which becomes 20.
    float turn = std::remainder(wanted - current, 360.0f);
    // The most it may turn in this step: 120 degrees a second over 0.05 seconds is 6. It must not
    // be negative, as std::clamp needs its bounds in order.
    float most = agent._angularSpeed * deltaSeconds;
    float yaw = current + std::clamp(turn, -most, most);
    // Built from the yaw alone, so any tilt of the object is dropped.
    node.SetPositionAndRotation(position, AngleAxis(yaw, axis::Up));
  }
  // Read back from the node, so rounding inside its transform is not taken for a move by the game.
  agent._placedAt = node.Position();
}

}  // namespace tc
