// Navigation per frame: 12 agents crossing a level of four rooms in a row, joined by doorways
// set at alternating sides, each heading for a far room and turning back when it gets there.
// Baselines beside it: one agent alone on the same level, and building the level's mesh.
#include <benchmark/benchmark.h>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr int kRooms = 4;
constexpr float kRoomLength = 16;
constexpr float kRoomWidth = 16;
constexpr float kFrame = 1.0f / 60.0f;

struct NavLevel {
  HeadlessRunner runner;
  std::vector<NavAgent*> agents;
  std::vector<Vec3> targets;
  Random random{11};
  int arrivals = 0;

  explicit NavLevel(int agentCount) {
    Engine& engine = runner.GetEngine();
    engine.CreateObject("Navigation").AddComponent<NavSurface>();
    float length = kRooms * kRoomLength;
    Box({length / 2, -0.5f, 0}, {length, 1, kRoomWidth}, NavGeometryKind::WalkableFloor);
    // Walls between the rooms, each with a doorway 4 wide, on alternating sides.
    for (int wall = 1; wall < kRooms; ++wall) {
      float x = wall * kRoomLength;
      float door = (wall % 2 ? 1.0f : -1.0f) * kRoomWidth / 4;
      float half = kRoomWidth / 2;
      float gapLow = door - 2.0f;
      float gapHigh = door + 2.0f;
      Box({x, 1, (-half + gapLow) / 2}, {0.5f, 2, gapLow + half}, NavGeometryKind::BlockingWall);
      Box({x, 1, (gapHigh + half) / 2}, {0.5f, 2, half - gapHigh}, NavGeometryKind::BlockingWall);
    }
    for (int i = 0; i < agentCount; ++i) {
      GameObject& rival = engine.CreateObject("Rival");
      rival.GetNode().SetPosition(PointInRoom(i % 2 ? 0 : kRooms - 1));
      agents.push_back(&rival.AddComponent<NavAgent>());
      targets.emplace_back(0);
    }
    for (size_t i = 0; i < agents.size(); ++i) Retarget(i);
  }

  void Box(Vec3 position, Vec3 size, NavGeometryKind kind) {
    GameObject& object = runner.GetEngine().CreateObject("Box");
    object.GetNode().SetPosition(position);
    auto& geometry = object.AddComponent<NavGeometry>();
    geometry.SetKind(kind);
    geometry.SetSize(size);
  }

  Vec3 PointInRoom(int room) {
    float x = room * kRoomLength + random.Range(2.0f, kRoomLength - 2.0f);
    return Vec3(x, 0, random.Range(-kRoomWidth / 2 + 2, kRoomWidth / 2 - 2));
  }

  // Off to the room at the other end of the level.
  void Retarget(size_t i) {
    bool inFirstHalf = agents[i]->GetNode().Position().x < kRooms * kRoomLength / 2;
    targets[i] = PointInRoom(inFirstHalf ? kRooms - 1 : 0);
    agents[i]->SetDestination(targets[i]);
  }

  void Frame() {
    runner.GetEngine().Module<NavWorld>().OnNavigationStep(kFrame);
    for (size_t i = 0; i < agents.size(); ++i) {
      Vec3 at = agents[i]->GetNode().Position();
      if (glm::length(Vec2(at.x - targets[i].x, at.z - targets[i].z)) > 1) continue;
      ++arrivals;
      Retarget(i);
    }
  }
};

void RunCrowd(benchmark::State& state, int agentCount) {
  NavLevel level(agentCount);
  if (!level.runner.GetEngine().Module<NavWorld>().HasMesh()) {
    state.SkipWithError("the level's navigation mesh was not built");
    return;
  }
  for (int i = 0; i < 60; ++i) level.Frame();
  for (auto _ : state) level.Frame();
  state.counters["arrivals"] = level.arrivals;
}

void BM_NavCrowd(benchmark::State& state) { RunCrowd(state, 12); }
BENCHMARK(BM_NavCrowd)->Unit(benchmark::kMicrosecond);

// Baseline: the same level with one agent.
void BM_NavCrowdOneAgent(benchmark::State& state) { RunCrowd(state, 1); }
BENCHMARK(BM_NavCrowdOneAgent)->Unit(benchmark::kMicrosecond);

// What loading the level costs: the mesh built from its floor and walls.
void BM_NavBuild(benchmark::State& state) {
  NavLevel level(0);
  NavWorld& world = level.runner.GetEngine().Module<NavWorld>();
  for (auto _ : state) benchmark::DoNotOptimize(world.Build());
}
BENCHMARK(BM_NavBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc
