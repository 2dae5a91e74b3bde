// The sandbox, headless: the led clipper runs to the ground under the held pointer and stops when
// it is lifted; the other wanders by itself, the same way for the same seed.
#include <gtest/gtest.h>

#include "app/camera_placement.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

Vec3 PositionOf(Engine& engine, const char* path) { return engine.Find(path)->GetNode().Position(); }

TEST(Sandbox, LedClipperFollowsTheHeldPointer) {
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Sandbox", &error)) << error;
  Engine& engine = runner.GetEngine();
  runner.Step();
  Vec2 pixel(400, 300);
  std::optional<Vec3> goal = ScreenToGround(engine, pixel, 0.5f);
  ASSERT_TRUE(goal);
  engine.GetInput().PressAt(pixel);
  runner.Step(180);
  Vec3 reached = PositionOf(engine, "/PointerClipper");
  EXPECT_LT(glm::length(reached - *goal), 0.01f);

  engine.GetInput().Release();
  engine.GetInput().MoveTo(Vec2(50, 900));
  runner.Step(30);
  EXPECT_EQ(PositionOf(engine, "/PointerClipper"), reached);
}

TEST(Sandbox, WandererRoamsItsAreaRepeatably) {
  auto run = [](std::uint64_t seed) {
    RunnerOptions options;
    options.seed = seed;
    HeadlessRunner runner(options);
    EXPECT_TRUE(runner.LoadScene("Sandbox"));
    std::vector<Vec3> path;
    for (int i = 0; i < 10; ++i) {
      runner.Step(60);
      path.push_back(PositionOf(runner.GetEngine(), "/WanderingClipper"));
    }
    return path;
  };
  std::vector<Vec3> path = run(5);
  for (Vec3 p : path) {
    EXPECT_LE(std::abs(p.x), 7.001f);
    EXPECT_LE(std::abs(p.z), 7.001f);
  }
  EXPECT_GT(glm::length(path.front() - path.back()) + glm::length(path[3] - path[6]), 0.5f);
  EXPECT_EQ(path, run(5));
  EXPECT_NE(path, run(6));
}

}  // namespace
}  // namespace tc
