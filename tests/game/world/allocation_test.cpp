// World objects that look around every frame allocate nothing doing it: an archer post watching
// the racers, out of range or in sight, and the level going on around it; a digger cutting ground
// whose block has room for what it becomes.
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_block.h"
#include "game/world/destructible_terrain.h"
#include "game/world/polygon_clip.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

class WorldAllocation : public PickupFixture {};

TEST_F(WorldAllocation, AnArcherPostWatchingTheRacersEveryFrameAllocatesNothing) {
  nlohmann::json world =
      nlohmann::json::array({PrefabAt("archer_post", "Near", Vec3(0, 0, 5), "ArcherPost", {{"_period", 1000}}),
                             PrefabAt("archer_post", "Far", Vec3(0, 0, 60), "ArcherPost", nlohmann::json::object())});
  LoadLevel(world);
  GetPlayer().SetLevel(5);
  GameController::Instance->StartControl();
  Step(120);
  bench::AllocationCounter allocations;
  Step(60);
  EXPECT_EQ(allocations.Counted().count, 0);
}

// The cuts' allocations outside the polygon library, which keeps its own lists.
class GameCodeAllocations {
 public:
  GameCodeAllocations() { PolygonClip::ObserveLibraryCalls(&bench::InsideLibrary); }
  ~GameCodeAllocations() { PolygonClip::ObserveLibraryCalls(nullptr); }
  std::int64_t Counted() const {
    bench::AllocationTally tally = _counter.Counted();
    return tally.count - tally.libraryCount;
  }

 private:
  bench::AllocationCounter _counter;
};

TEST(TerrainAllocation, CutsInABlockThatHasRoomAllocateNothingOutsideThePolygonLibrary) {
  HeadlessRunner runner;
  DestructibleTerrain::Settings settings;
  settings.columns = 3;
  settings.rows = 3;
  settings.blockSize = 4;
  DestructibleTerrain& terrain = DestructibleTerrain::Create(runner.GetEngine(), settings);
  runner.Step(1);
  // A fine round hole in the middle block gives it room for every list the cuts below fill: its
  // ground, mesh and one closed wall.
  CircleShape circle(Vec2(6, 6), 1.2f, 96);
  ASSERT_TRUE(terrain.ExecuteClip(circle));
  runner.Step(1);
  const DestructibleBlock& block = *terrain.GetBlock(1, 1);
  double area = block.Geometry().PolygonArea();
  ASSERT_EQ(block.Colliders().size(), 1u);
  // A coarser digger wanders inside it, taking a little more at every step, a hole within a hole
  // and the ground around both, as a tunnel grows.
  for (int step = 0; step < 12; ++step) {
    circle.Set(Vec2(6.0f + 0.06f * static_cast<float>(step), 6.0f + 0.03f * static_cast<float>(step)), 1.25f, 10);
    GameCodeAllocations allocations;
    terrain.ExecuteClip(circle);
    EXPECT_EQ(allocations.Counted(), 0) << "step " << step;
    runner.Step(1);
  }
  EXPECT_LT(block.Geometry().PolygonArea(), area);
  EXPECT_EQ(block.Colliders().size(), 1u);
}

}  // namespace
}  // namespace tc
