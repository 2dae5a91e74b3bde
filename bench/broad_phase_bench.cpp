// The broad phase at many bodies: a map of many objects is a valid input, so a physics step and a
// sphere query must grow about as the bodies do. Each body is a ball with a trigger moving over a
// floor whose area grows with their number (one body per 4 square units), so a step at 10000
// bodies should cost about ten times the step at 1000: compare the "per_body" counters, beside
// the moves-only baseline (memory that no longer fits the caches slows every per-body loop).
#include <benchmark/benchmark.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr float kStep = 0.02f;
constexpr float kAreaPerBody = 4.0f;

struct Crowd {
  HeadlessRunner runner;
  float side = 0;

  explicit Crowd(int bodies, bool withColliders = true) : side(std::sqrt(static_cast<float>(bodies) * kAreaPerBody)) {
    Engine& engine = runner.GetEngine();
    Random random(11);
    for (int i = 0; i < bodies; ++i) {
      GameObject& ball = engine.CreateObject("Ball");
      ball.GetNode().SetPosition({random.Range(0.0f, side), 0.5f, random.Range(0.0f, side)});
      if (withColliders) {
        auto& sphere = ball.AddComponent<SphereCollider>();
        sphere.SetRadius(0.5f);
        sphere.SetTrigger(true);
      }
      auto& body = ball.AddComponent<Rigidbody>();
      body.SetUseGravity(false);
      body.SetFreezePositionY(true);
      float angle = random.Range(0.0f, 6.2831853f);
      body.SetVelocity(Vec3(std::cos(angle), 0, std::sin(angle)) * 2.0f);
    }
  }
  PhysicsWorld& World() { return runner.GetEngine().Module<PhysicsWorld>(); }
};

void PerBody(benchmark::State& state) {
  state.counters["per_body"] = benchmark::Counter(static_cast<double>(state.iterations()) * state.range(0),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BroadPhaseStep(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  PhysicsWorld& world = crowd.World();
  world.OnPhysicsStep(kStep);
  for (auto _ : state) world.OnPhysicsStep(kStep);
  PerBody(state);
}
BENCHMARK(BM_BroadPhaseStep)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Baseline: the same bodies without colliders, so the step only moves them. What the step above
// costs beyond this is the broad phase's own, and its growth beyond this one's is the broad phase's.
void BM_BroadPhaseStepMovesOnly(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)), /*withColliders=*/false);
  PhysicsWorld& world = crowd.World();
  world.OnPhysicsStep(kStep);
  for (auto _ : state) world.OnPhysicsStep(kStep);
  PerBody(state);
}
BENCHMARK(BM_BroadPhaseStepMovesOnly)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One sphere query per body, each around a body's own place, as blasts and pushes ask.
void BM_BroadPhaseSphereQueries(benchmark::State& state) {
  int bodies = static_cast<int>(state.range(0));
  Crowd crowd(bodies);
  PhysicsWorld& world = crowd.World();
  world.OnPhysicsStep(kStep);
  Random random(5);
  std::vector<Vec3> centres;
  for (int i = 0; i < bodies; ++i)
    centres.push_back({random.Range(0.0f, crowd.side), 0.5f, random.Range(0.0f, crowd.side)});
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const Vec3& centre : centres) hits += world.OverlapSphere(centre, 2.0f).size();
  }
  benchmark::DoNotOptimize(hits);
  PerBody(state);
}
BENCHMARK(BM_BroadPhaseSphereQueries)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc
