// NavWorld: the level's navigation mesh and the crowd of agents on it. It builds the mesh when a
// level with a NavSurface loads, moves the agents every frame, and opens and closes obstacle
// areas. One per engine: engine.Module<NavWorld>().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Engine;
class NavAgent;
class NavObstacle;
class NavSurface;
struct NavBuildInput;

class NavWorld : public EngineModule {
 public:
  explicit NavWorld(Engine& engine);
  ~NavWorld() override;

  // Builds the mesh from the scene's navigation geometry as it is now. False, with a log line
  // naming the scene, when no mesh comes out; agents then stand on no mesh.
  bool Build();
  bool HasMesh();
  // The mesh point nearest `point`, at most `range` away across and twice that up or down.
  bool SamplePosition(Vec3 point, float range, Vec3& onMesh);
  // A path over open polygons; true when it reaches `to` (else `corners` ends where it must stop).
  bool FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  // What FindPath returns, without working out the corners.
  bool PathReaches(Vec3 from, Vec3 to);
  // How far the straight line from `from` towards `to` stays on open mesh: `to` itself when
  // nothing is in the way, else the point where the line meets a wall or a closed door (at the
  // height of `to`). False, leaving `end` alone, without a mesh or with `from` off it.
  bool WalkableLineEnd(Vec3 from, Vec3 to, Vec3& end);

  void OnSceneActivated() override;
  void OnNavigationStep(float deltaSeconds) override;

  // The navigation components sign on and off through these.
  void AddSurface(NavSurface& surface);
  void RemoveSurface(NavSurface& surface);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  void ObstacleSwitched(NavObstacle& obstacle);
  bool SetDestination(NavAgent& agent, Vec3 target);
  void ResetPath(NavAgent& agent);
  void ParametersChanged(NavAgent& agent);
  bool IsOnMesh(const NavAgent& agent);
  Vec3 VelocityOf(const NavAgent& agent) const;
  bool Warp(NavAgent& agent, Vec3 position);

 private:
  // Detour's mesh, query and crowd, kept out of this header.
  struct Mesh;
  struct PolygonPath;

  void BuildIfDue();
  // False without a mesh, with an end off it, or when no polygon path comes out.
  bool FindPolygons(Vec3 from, Vec3 to, PolygonPath& path);
  void DropMesh();
  void GatherGeometry(NavBuildInput& input);
  void GatherObstacles(NavBuildInput& input);
  void Place(NavAgent& agent);
  void Unplace(NavAgent& agent);
  bool RequestMove(NavAgent& agent);
  void SetAreaClosed(unsigned char area, bool closed);
  // Agents whose planned path runs over a closed polygon plan again; all of them when `everyone`.
  void Replan(bool everyone);
  void Follow(NavAgent& agent, float deltaSeconds);

  Engine& _engine;
  std::unique_ptr<Mesh> _mesh;
  std::vector<Ref<NavSurface>> _surfaces;
  // Switched-on agents, in the order they were switched on.
  std::vector<NavAgent*> _agents;
  // The obstacle behind each area, area 1 first.
  std::vector<Ref<NavObstacle>> _obstacles;
  bool _buildDue = false;
};

}  // namespace tc
