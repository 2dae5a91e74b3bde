// A warmed-up physics step allocates nothing, even while a dug block's walls go off and on and
// bodies move through the grid's cells, old ones or ones nobody stood in before.
#include <gtest/gtest.h>

#include <vector>

#include "bench/allocation_counter.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wall_chain_collider.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

TEST(PhysicsAllocation, StepsWithWallsSwitchedOffAndOnAllocateNothing) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  // A block whose only wall goes off and on, as a dug block's spare walls do.
  GameObject& block = engine.CreateObject("Block");
  auto& wall = block.AddComponent<WallChainCollider>();
  wall.SetChain({Vec2(-1, 3), Vec2(1, 3)}, false);
  wall.SetHeights(-1, 1);
  // A body pacing to and fro through the trigger, over the same cells each time.
  GameObject& mover = engine.CreateObject("Mover");
  mover.AddComponent<SphereCollider>().SetTrigger(true);
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  auto cycle = [&] {
    for (int frame = 0; frame < 20; ++frame) {
      mover.GetNode().SetPosition(Vec3(0, 0, static_cast<float>(frame % 10) * 0.6f));
      wall.SetEnabled(frame % 2 == 0);
      runner.Step(1);
    }
  };
  cycle();
  bench::AllocationCounter allocations;
  cycle();
  cycle();
  EXPECT_EQ(allocations.Counted().count, 0);
}

TEST(PhysicsAllocation, BodiesSteppingIntoCellsNoOneStoodInAllocateNothing) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  // A rival digging its own way: every few steps it stands in a cell nobody stood in before.
  GameObject& mover = engine.CreateObject("Mover");
  mover.AddComponent<SphereCollider>().SetTrigger(true);
  auto& body = mover.AddComponent<Rigidbody>();
  body.SetUseGravity(false);
  body.SetKinematic(true);
  float x = 0;
  auto walk = [&](float to) {
    for (; x < to; x += 0.5f) {
      mover.GetNode().SetPosition(Vec3(x, 0, 1));
      runner.Step(1);
    }
  };
  // Far enough that the grid's own tables have room for the cells of the counted stretch.
  walk(80);
  bench::AllocationCounter allocations;
  walk(100);
  EXPECT_EQ(allocations.Counted().count, 0);
}

}  // namespace
}  // namespace tc
