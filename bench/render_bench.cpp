// Rendering the sandbox off screen at 540 x 960: the whole frame, and how much of it goes into
// uploading the terrain blocks the clippers rebuilt.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/offscreen_view.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// One rendered frame of the sandbox while both clippers dig. The game's own frame (the clipping
// itself) runs outside the timing; what is timed is drawing, uploads included, until the GL is done.
void BM_RenderFrame(benchmark::State& state) {
  std::string error;
  auto view = OffscreenView::Create(540, 960, &error);
  if (!view) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  HeadlessRunner runner;
  if (!runner.LoadScene("Sandbox", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine& engine = runner.GetEngine();
  // The pointer held at the lower left, so the led clipper digs its way there.
  engine.GetInput().PressAt(Vec2(100, 250));
  runner.Step(2);
  view->Render(engine);

  double uploadSeconds = 0;
  double renderSeconds = 0;
  std::int64_t uploads = 0;
  for (auto _ : state) {
    state.PauseTiming();
    runner.Step();
    state.ResumeTiming();
    auto started = std::chrono::steady_clock::now();
    view->Render(engine);
    renderSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    uploadSeconds += view->Stats().uploadSeconds;
    uploads += view->Stats().meshUploads;
  }
  double frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = renderSeconds * 1000 / frames;
  state.counters["upload_ms_per_frame"] = uploadSeconds * 1000 / frames;
  state.counters["upload_share_pct"] = renderSeconds > 0 ? 100 * uploadSeconds / renderSeconds : 0;
  state.counters["uploads_per_frame"] = static_cast<double>(uploads) / frames;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc
