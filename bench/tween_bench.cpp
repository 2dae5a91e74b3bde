// Tween stepping: many running LocalSmoothMovement routines stepped for one frame, against the
// same writes done by a plain loop and against an empty frame, with the heap use per frame.
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "engine/runner/headless_runner.h"
#include "game/tween/curves.h"
#include "game/tween/vexa_library.h"

namespace tc {
namespace {

class Host : public Behaviour {};

struct Scene {
  explicit Scene(int count) {
    host = &runner.GetEngine().CreateObject("Host").AddComponent<Host>();
    for (int i = 0; i < count; ++i) {
      Node& node = runner.GetEngine().CreateObject("Panel").GetNode();
      node.SetLocalPosition(Vec3(static_cast<float>(i), 0, 0));
      nodes.push_back(&node);
    }
    runner.Step();
  }
  void StartTweens() {
    // An hour: never finishes while measured, and the fractions stay in the normal float range.
    for (Node* node : nodes) host->StartRoutine(VexaLibrary::LocalSmoothMovement(*node, Vec3(0, 1000, 0), 3600.0f));
  }

  HeadlessRunner runner;
  Host* host = nullptr;
  std::vector<Node*> nodes;
};

void ReportPerItem(benchmark::State& state, const bench::AllocationCounter& allocations) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations.Counted().count), benchmark::Counter::kAvgIterations);
}

void BM_TweenStep(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  scene.StartTweens();
  Engine& engine = scene.runner.GetEngine();
  bench::AllocationCounter allocations;
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  ReportPerItem(state, allocations);
}
BENCHMARK(BM_TweenStep)->Arg(1000);

// The baseline: the same smooth writes to the same nodes, from a plain loop inside a frame's time.
void BM_DirectSmoothWrite(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  std::vector<Vec3> from;
  for (Node* node : scene.nodes) from.push_back(node->LocalPosition());
  Engine& engine = scene.runner.GetEngine();
  float t = 0;
  bench::AllocationCounter allocations;
  for (auto _ : state) {
    engine.Frame(1.0f / 60.0f);
    t += engine.GetTime().deltaTime / 3600.0f;
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
      scene.nodes[i]->SetLocalPosition(Interpolate(Curve::Smooth, from[i], Vec3(0, 1000, 0), t));
    }
  }
  ReportPerItem(state, allocations);
}
BENCHMARK(BM_DirectSmoothWrite)->Arg(1000);

// What a frame costs with the nodes and no routines at all.
void BM_EmptyFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)));
  Engine& engine = scene.runner.GetEngine();
  bench::AllocationCounter allocations;
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  ReportPerItem(state, allocations);
}
BENCHMARK(BM_EmptyFrame)->Arg(1000);

}  // namespace
}  // namespace tc
