// Navigation in a running engine: a mesh built from marked floors and walls, agents finding
// their way around walls, obstacles that close a doorway, agents switched on and off, and how
// far a straight line stays on open ground.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/nav/nav_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// Boxes marked as floor or wall become a navigation mesh in a headless engine, and the tests walk
// agents over it, close doorways with obstacles and query lines and paths. The fixture lays the
// surface component and the floor; each test then adds walls, obstacles and agents as it needs
// them. Nothing here asks for a build: agents and queries are expected to find the mesh as soon as
// they are used, often before any frame has run. Walking tests step frames until the agent arrives
// or the frames run out.
class NavWorldTest : public testing::Test {
 protected:
  NavWorldTest() {
    // The sink is attached before any object exists, so messages from the setup are caught too.
    _runner.GetPlatform().Log().AddSink(log);
    GetEngine().CreateObject("Navigation").AddComponent<NavSurface>();
    // The level's floor: 40 × 20, its top at y = 0.
    Box("Floor", {0, -0.5f, 0}, {40, 1, 20}, NavGeometryKind::WalkableFloor);
  }

  Engine& GetEngine() { return _runner.GetEngine(); }
  NavWorld& World() { return GetEngine().Module<NavWorld>(); }

  // The position is the centre of the box and the size its full extent: the floor at y = -0.5 with
  // height 1 has its top at 0.
  GameObject& Box(const char* name, Vec3 position, Vec3 size, NavGeometryKind kind) {
    GameObject& object = GetEngine().CreateObject(name);
    object.GetNode().SetPosition(position);
    auto& geometry = object.AddComponent<NavGeometry>();
    geometry.SetKind(kind);
    geometry.SetSize(size);
    return object;
  }
  // A wall across the level at x = 0, from z = -10 to z = 10, with doorways 2 wide at the given z.
  void WallWithDoorways(std::vector<float> doorways) {
    // The loop moves `from` forward past one doorway after another; out of order, a piece of wall
    // would get a negative length.
    std::sort(doorways.begin(), doorways.end());
    float from = -10;
    for (float door : doorways) {
      // With doorways at 0 and 8 the pieces run from -10 to -1, from 1 to 7 and, after the loop,
      // from 9 to 10. The first is centred at z = -5.5 and is 9 long.
      float to = door - 1;
      Box("Wall", {0, 1, (from + to) / 2}, {0.5f, 2, to - from}, NavGeometryKind::BlockingWall);
      from = door + 1;
    }
    // The last piece closes the wall up to z = 10, so the last doorway must lie below 9. Without
    // doorways this is the whole wall, 20 long.
    Box("Wall", {0, 1, (from + 10) / 2}, {0.5f, 2, 10 - from}, NavGeometryKind::BlockingWall);
  }
  NavAgent& Agent(Vec3 position) {
    GameObject& object = GetEngine().CreateObject("Rival");
    object.GetNode().SetPosition(position);
    return object.AddComponent<NavAgent>();
  }
  NavObstacle& Obstacle(Vec3 position, Vec3 size) {
    GameObject& object = GetEngine().CreateObject("DoorObstacle");
    object.GetNode().SetPosition(position);
    auto& obstacle = object.AddComponent<NavObstacle>();
    obstacle.SetSize(size);
    return obstacle;
  }
  // Runs until the agent stands within half a unit of `target`; calls `watch` every frame.
  bool WalkTo(NavAgent& agent, Vec3 target, int maxFrames, const std::function<void(Vec3)>& watch = {}) {
    // The result is false when maxFrames pass without arrival, which some tests expect.
    return _runner.StepUntil(
        [&] {
          Vec3 at = agent.GetNode().Position();
          // Calling an empty std::function throws, so a walk without a watcher has to skip this.
          if (watch) watch(at);
          // Only x and z count, so a small difference in height cannot keep an agent from
          // arriving.
          return glm::length(Vec2(at.x - target.x, at.z - target.z)) < 0.5f;
        },
        maxFrames);
  }
  void Step(int frames) { _runner.Step(frames); }

  std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();

 private:
  HeadlessRunner _runner;
};

TEST_F(NavWorldTest, AnAgentWalksAroundAWallAndThroughTheGroundSlab) {
  WallWithDoorways({8});
  // The diggable slab is a solid collider, not navigation geometry: it does not block.
  GameObject& slab = GetEngine().CreateObject("Ground");
  // One unit high and centred at y = 0.5, the slab fills the space from 0 to 1 above the whole
  // floor, so the agent walks inside it all the way.
  slab.GetNode().SetPosition({0, 0.5f, 0});
  slab.AddComponent<BoxCollider>().SetSize({40, 1, 20});
  NavAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));

  bool crossedTheWall = false;
  float farthestZ = 0;
  bool facedItsMotion = true;
  bool reached = WalkTo(agent, {5, 0, 0}, 60 * 20, [&](Vec3 at) {
    // The doorway at 8 spans z from 7 to 9. Being this close to the wall's plane below 6.5 would
    // mean passing through the wall itself.
    if (std::abs(at.x) < 0.5f && at.z < 6.5f) crossedTheWall = true;
    farthestZ = std::max(farthestZ, at.z);
    Vec3 velocity = agent.Velocity();
    // At low speed the direction of the velocity says little, and a zero vector cannot be
    // normalized, so slow frames are left out.
    if (glm::length(velocity) > 2) {
      Vec3 forward = agent.GetNode().Forward();
      // Turning at 120°/s lags a sharp corner; a heading far off its motion for long is a fault.
      if (glm::dot(Vec2(forward.x, forward.z), glm::normalize(Vec2(velocity.x, velocity.z))) < -0.5f) {
        // A dot product below -0.5 means the heading is more than 120° away from the motion.
        facedItsMotion = false;
      }
    }
  });
  EXPECT_TRUE(reached) << "ended at " << agent.GetNode().Position().x << ", " << agent.GetNode().Position().z;
  EXPECT_FALSE(crossedTheWall);
  EXPECT_GT(farthestZ, 6.5f) << "it went through the doorway";
  EXPECT_TRUE(facedItsMotion);
  EXPECT_NEAR(agent.GetNode().Position().y, 0, 0.15f);
}

TEST_F(NavWorldTest, AWalkableLineEndsAtTheFirstWallOrClosedDoorInItsWay) {
  WallWithDoorways({0});
  // The obstacle is 2.5 deep in a doorway 2 wide, so it overlaps the wall by 0.25 on either side
  // and leaves no gap.
  NavObstacle& door = Obstacle({0, 1, 0}, {1, 2, 2.5f});
  struct Case {
    const char* name;
    Vec3 from, to;
    bool stopped;
  };
  const Case cases[] = {
      {"along the open floor", {-8, 0, -6}, {-2, 0, -6}, false},
      {"into the wall", {-3, 0, -6}, {3, 0, -6}, true},
      {"into the closed door", {-3, 0, 0}, {3, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 end;
    ASSERT_TRUE(World().WalkableLineEnd(c.from, c.to, end));
    if (c.stopped) {
      // Short of the wall by about an agent's radius, on this side of it.
      EXPECT_LT(end.x, -0.25f);
      // The wall's near face is at x = -0.25 and the closed door's at -0.5, so this one bound
      // leaves room for an agent's radius in front of either.
      EXPECT_GT(end.x, -1.5f);
    } else {
      EXPECT_NEAR(glm::distance(end, c.to), 0, 0.05f);
    }
    // The line must stop where it is blocked, not slide along the wall: its z stays that of the
    // start.
    EXPECT_NEAR(end.z, c.from.z, 0.05f);
  }
  // Open, the doorway lets the line through.
  door.SetEnabled(false);
  Vec3 end;
  // No frame runs between switching the door off and this query, so the change has to be visible
  // at once.
  ASSERT_TRUE(World().WalkableLineEnd({-3, 0, 0}, {3, 0, 0}, end));
  EXPECT_NEAR(end.x, 3, 0.05f);
  // Off the mesh there is no line to follow.
  EXPECT_FALSE(World().WalkableLineEnd({0, 0, 50}, {3, 0, 50}, end));
}

TEST_F(NavWorldTest, APathReachesItsEndOnlyThroughAnOpenDoorway) {
  WallWithDoorways({0});
  NavObstacle& door = Obstacle({0, 1, 0}, {1, 2, 2.5f});
  const Vec3 from{-3, 0, 0}, to{3, 0, 0};
  std::vector<Vec3> corners;
  // The closed door fills the only doorway, so the far side is cut off. Both queries must say so
  // rather than count a path that ends short of the goal as a success.
  EXPECT_FALSE(World().FindPath(from, to, corners));
  EXPECT_FALSE(World().PathReaches(from, to));

  door.SetEnabled(false);
  EXPECT_TRUE(World().FindPath(from, to, corners));
  EXPECT_TRUE(World().PathReaches(from, to));
  // Calling back() on an empty vector is undefined, so the test has to stop here if there are no
  // corners.
  ASSERT_FALSE(corners.empty());
  EXPECT_NEAR(corners.back().x, to.x, 0.05f);
  EXPECT_NEAR(corners.back().z, to.z, 0.05f);
  EXPECT_FALSE(World().PathReaches({0, 0, 50}, to)) << "off the mesh";
}

// A level loaded again gets the mesh built for it last, byte for byte; other geometry is built.
TEST_F(NavWorldTest, TheLastBuiltMeshServesTheSameGeometryAgain) {
  NavBuildInput input;
  input.vertices = {-5, 0, -5, 5, 0, -5, 5, 0, 5, -5, 0, 5};
  input.triangles = {0, 2, 1, 0, 3, 2};
  input.floorTriangles = {true, true};
  std::string error;
  // Meshes built earlier in the same process are dropped, so the first build below starts from
  // nothing and the second can be served from it.
  NavMeshBuilder::ForgetLastBuilt();
  NavMeshData first = NavMeshBuilder::Build(input, error);
  NavMeshData again = NavMeshBuilder::Build(input, error);
  ASSERT_TRUE(first.data && again.data) << error;
  EXPECT_NE(first.data.get(), again.data.get()) << "each caller owns its data";
  // Given both ends of both ranges, std::equal also compares the lengths, so a mesh that is merely
  // a prefix of the other does not pass.
  EXPECT_TRUE(
      std::equal(first.data.get(), first.data.get() + first.size, again.data.get(), again.data.get() + again.size));

  // Doubling turns the square 10 wide into one 20 wide; the heights are 0 and stay so.
  for (float& coordinate : input.vertices) coordinate *= 2;
  NavMeshData bigger = NavMeshBuilder::Build(input, error);
  ASSERT_TRUE(bigger.data) << error;
  EXPECT_FALSE(
      std::equal(first.data.get(), first.data.get() + first.size, bigger.data.get(), bigger.data.get() + bigger.size));
}

TEST_F(NavWorldTest, AnEnabledObstacleKeepsAgentsOutUntilItIsSwitchedOff) {
  WallWithDoorways({0});
  NavObstacle& obstacle = Obstacle({0, 1, 0}, {1, 2, 2.5f});
  NavAgent& agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  // This starts lower than any x on the level, so the first frame watched replaces it.
  float farthestX = -100;
  EXPECT_FALSE(WalkTo(agent, {6, 0, 0}, 60 * 8, [&](Vec3 at) { farthestX = std::max(farthestX, at.x); }));
  // The obstacle is 1 thick and centred at x = 0, so its near face is at -0.5; the agent's centre
  // may not get that far.
  EXPECT_LT(farthestX, -0.5f);
  EXPECT_TRUE(agent.IsOnNavMesh());

  obstacle.SetEnabled(false);
  // The destination is not set again: the agent must have kept the one it could not reach and set
  // off by itself once the doorway opened.
  EXPECT_TRUE(WalkTo(agent, {6, 0, 0}, 60 * 8));
}

TEST_F(NavWorldTest, SwitchingAnObstacleOnReplansPathsThatCrossedIt) {
  WallWithDoorways({0, 8});
  NavObstacle& obstacle = Obstacle({0, 1, 0}, {1, 2, 2.5f});
  // The obstacle starts switched off so that the first path leads straight through the near
  // doorway.
  obstacle.SetEnabled(false);
  NavAgent& agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
  // Heading straight for the near doorway, then the door closes.
  Step(30);
  // After half a second the agent must still be short of the obstacle; had it already passed,
  // closing the door would not test a new plan.
  ASSERT_LT(agent.GetNode().Position().x, -1);
  obstacle.SetEnabled(true);
  bool crossedTheClosedDoor = false;
  bool reached = WalkTo(agent, {6, 0, 0}, 60 * 20, [&](Vec3 at) {
    // The wall is solid from z = 1 to 7, so a crossing with z within 2 of the centre could only be
    // at the closed door. The far doorway, from 7 to 9, does not count.
    if (std::abs(at.x) < 0.5f && std::abs(at.z) < 2) crossedTheClosedDoor = true;
  });
  EXPECT_TRUE(reached) << "through the far doorway";
  EXPECT_FALSE(crossedTheClosedDoor);
}

TEST_F(NavWorldTest, AnAgentSwitchedOffIsOffTheMeshAndComesBackWhereItsObjectIs) {
  NavAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  agent.SetEnabled(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  agent.GetNode().SetPosition({3, 0, 4});
  Step(5);
  EXPECT_EQ(agent.GetNode().Position(), Vec3(3, 0, 4)) << "an agent switched off leaves its object alone";

  agent.SetEnabled(true);
  EXPECT_TRUE(agent.IsOnNavMesh());
  // The destination refused while the agent was off must not come back to life when it is switched
  // on.
  EXPECT_FALSE(agent.HasDestination());
  ASSERT_TRUE(agent.SetDestination({3, 0, -4}));
  EXPECT_TRUE(WalkTo(agent, {3, 0, -4}, 60 * 5));

  // Deactivating the whole object must take the agent off the mesh just as disabling the component
  // did.
  agent.GetGameObject().SetActive(false);
  EXPECT_FALSE(agent.IsOnNavMesh());
}

TEST_F(NavWorldTest, SpeedCanBeReadAndChangedWhileWalking) {
  NavAgent& agent = Agent({-15, 0, 0});
  agent.SetSpeed(2);
  EXPECT_FLOAT_EQ(agent.Speed(), 2);
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  Step(120);
  float slowStretch = agent.GetNode().Position().x + 15;
  // Two seconds at 2 units/s make 4 units. Speeding up at 8 units/s² takes 0.25 s and costs 0.25
  // units, so about 3.75 is covered, within the tolerance.
  EXPECT_NEAR(slowStretch, 4, 0.6f);
  EXPECT_NEAR(glm::length(agent.Velocity()), 2, 0.05f);
  // Faster from now on, once the agent has sped up (8 units/s² by default).
  agent.SetSpeed(6);
  // Going from 2 to 6 units/s at 8 units/s² takes half a second, or 30 frames; 60 leave a margin.
  // The goal is still far enough off that braking does not disturb the 3 units measured next.
  Step(60);
  EXPECT_NEAR(glm::length(agent.Velocity()), 6, 0.05f);
  float before = agent.GetNode().Position().x;
  Step(30);
  EXPECT_NEAR(agent.GetNode().Position().x - before, 3, 0.1f);
}

TEST_F(NavWorldTest, TheGameMovingAnAgentsObjectMovesTheAgent) {
  NavAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.IsOnNavMesh());
  Step(2);
  // The agent has no destination, so only this outside move can change its place. It must take
  // over the new position instead of putting the object back where it was.
  agent.GetNode().SetPosition({5, 0, 5});
  Step(2);
  Vec3 at = agent.GetNode().Position();
  EXPECT_NEAR(at.x, 5, 0.05f);
  EXPECT_NEAR(at.z, 5, 0.05f);
}

TEST_F(NavWorldTest, AnAgentFarFromTheMeshIsNotOnIt) {
  // The floor reaches only to x = 20 and z = 10, so this spot is far from any mesh.
  NavAgent& agent = Agent({100, 0, 100});
  EXPECT_FALSE(agent.IsOnNavMesh());
  EXPECT_TRUE(log->Contains("navigation agent '/Rival' is not near the navigation mesh"));
}

TEST(NavScene, ALevelWhoseMeshCannotBeBuiltSaysWhichSceneItIs) {
  auto folder = std::filesystem::temp_directory_path() / "tc_nav_scene_assets";
  std::filesystem::create_directories(folder / "scenes");
  // The only floor is too narrow for an agent of radius 0.5.
  std::ofstream(folder / "scenes" / "Narrow.json") << R"({"objects": [
    {"name": "Navigation", "components": [{"type": "NavSurface", "_agentRadius": 0.5}]},
    {"name": "Ledge", "components": [{"type": "NavGeometry", "_kind": "WalkableFloor", "_size": [0.4, 1, 10]}]},
    {"name": "Rival", "position": [0, 0.5, 0], "components": [{"type": "NavAgent", "_speed": 2}]}
  ]})";
  std::ofstream(folder / "scenes" / "Empty.json") << R"({"objects": [
    {"name": "Navigation", "components": [{"type": "NavSurface"}]}
  ]})";
  RunnerOptions options;
  options.assetsFolder = folder;
  HeadlessRunner runner(options);
  auto log = std::make_shared<MemoryLogSink>();
  runner.GetPlatform().Log().AddSink(log);
  std::string error;
  // Loading still succeeds: a mesh that cannot be built is reported in the log, not as a failed
  // scene.
  ASSERT_TRUE(runner.LoadScene("Narrow", &error)) << error;
  EXPECT_TRUE(log->Contains("navigation mesh for scene 'Narrow' was not built: the floors leave no room"));
  auto* agent = runner.GetEngine().Find("/Rival")->GetComponent<NavAgent>();
  // The speed from the scene file must be kept even though the agent found no mesh to stand on.
  EXPECT_FLOAT_EQ(agent->Speed(), 2);
  EXPECT_FALSE(agent->IsOnNavMesh());
  // Nothing is checked after these frames; they show that an agent without a mesh can be stepped.
  runner.Step(3);

  // The same engine and log serve the second scene, so the scene's name in the message tells the
  // two failures apart.
  ASSERT_TRUE(runner.LoadScene("Empty", &error)) << error;
  EXPECT_TRUE(log->Contains("navigation mesh for scene 'Empty' was not built: no object is marked"));
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tc
