// World objects that look around every frame allocate nothing doing it: an archer post watching
// the racers, out of range or in sight, and the level going on around it.
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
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

}  // namespace
}  // namespace tc
