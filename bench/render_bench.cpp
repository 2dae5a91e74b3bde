// Rendering off screen at 540 x 960 on whatever GL the machine has (the renderer's name is the
// benchmark's label: Mesa's llvmpipe on a machine without a GPU). Two cases: the sandbox while both
// clippers dig, and the cycle's last and busiest level, CrownOfStone, in the middle of a bot's play.
// What is timed is drawing, uploads included, until the GL is done; the game's frames run outside
// the timing. The renderer's own CPU work is counted apart, and every GL draw call. Each case also counts the heap
// allocations its drawing makes on this thread.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <optional>

#include "app/desktop/offscreen_view.h"
#include "autoplay/autoplay_bot.h"
#include "bench/allocation_counter.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
// Game seconds the bot plays the level before drawing is timed: tunnels dug, rivals on the move.
constexpr double kMidPlaySeconds = 12;

std::unique_ptr<OffscreenView> CreateView(benchmark::State& state) {
  std::string error;
  auto view = OffscreenView::Create(kWidth, kHeight, &error);
  if (!view) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return nullptr;
  }
  state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return view;
}

// Loads `scene` outside any frame; false, with the benchmark skipped, when it cannot be.
bool Load(benchmark::State& state, HeadlessRunner& runner, const char* scene) {
  std::string error;
  if (runner.LoadScene(scene, &error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// Times `view` drawing the engine once per iteration, after `step` has run a game frame.
template <class Step>
void TimeDrawing(benchmark::State& state, OffscreenView& view, Engine& engine, Step step) {
  // The first frame uploads every mesh; the steady state is what counts.
  view.Render(engine);
  double uploadSeconds = 0;
  double renderSeconds = 0;
  std::int64_t uploads = 0;
  double cpuSeconds = 0;
  std::int64_t draws = 0;
  bench::AllocationCounter allocations;
  allocations.Pause();
  for (auto _ : state) {
    step();
    auto started = std::chrono::steady_clock::now();
    allocations.Resume();
    view.Render(engine);
    allocations.Pause();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.SetIterationTime(seconds);
    renderSeconds += seconds;
    uploadSeconds += view.Stats().uploadSeconds;
    uploads += view.Stats().meshUploads;
    cpuSeconds += view.Stats().OwnSeconds();
    draws += view.Stats().Draws();
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = renderSeconds * 1000 / frames;
  state.counters["upload_ms_per_frame"] = uploadSeconds * 1000 / frames;
  state.counters["upload_share_pct"] = renderSeconds > 0 ? 100 * uploadSeconds / renderSeconds : 0;
  state.counters["uploads_per_frame"] = static_cast<double>(uploads) / frames;
  // The renderer's own work: the whole frame on the CPU but for the time inside GL calls.
  state.counters["cpu_ms_per_frame"] = cpuSeconds * 1000 / frames;
  state.counters["draws_per_frame"] = static_cast<double>(draws) / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations.Counted().count) / frames;
  state.counters["alloc_bytes_per_frame"] = static_cast<double>(allocations.Counted().bytes) / frames;
}

// One rendered frame of the sandbox while both clippers dig.
void BM_RenderFrame(benchmark::State& state) {
  auto view = CreateView(state);
  if (!view) return;
  HeadlessRunner runner;
  if (!Load(state, runner, "Sandbox")) return;
  Engine& engine = runner.GetEngine();
  // The pointer held at the lower left, so the led clipper digs its way there.
  engine.GetInput().PressAt(Vec2(100, 250));
  runner.Step(2);
  TimeDrawing(state, *view, engine, [&runner] { runner.Step(); });
}

// One rendered frame of CrownOfStone while the bot plays it, from twelve seconds in.
void BM_RenderFrame_CrownOfStone(benchmark::State& state) {
  auto view = CreateView(state);
  if (!view) return;
  HeadlessRunner runner;
  if (!Load(state, runner, "CrownOfStone")) return;
  Engine& engine = runner.GetEngine();
  AutoplayBot bot(engine);
  auto step = [&] {
    bot.BeforeFrame();
    runner.Step();
  };
  double startedAt = engine.GetTime().time;
  while (engine.GetTime().time - startedAt < kMidPlaySeconds) step();
  TimeDrawing(state, *view, engine, step);
}

BENCHMARK(BM_RenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
// A fixed count, so the timed frames are the same stretch of play in every run.
BENCHMARK(BM_RenderFrame_CrownOfStone)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc
