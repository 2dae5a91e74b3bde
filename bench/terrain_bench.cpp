// Terrain cutting under load: eight circle clippers wandering over a 40 × 60 grid for a minute of
// frames, through the grid's full clip operation, against the same block differences done by the
// polygon library alone. Run with `--benchmark_enable_random_interleaving=true` (as `make bench`
// does) so the repetitions of both spread over the same stretch of machine load.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

#include "engine/runner/headless_runner.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_block.h"
#include "game/world/destructible_terrain.h"
#include "game/world/polygon_clip.h"

namespace tc {
namespace {

constexpr int kColumns = 40;
constexpr int kRows = 60;
constexpr int kClippers = 8;
constexpr int kFrames = 3600;
constexpr float kRadius = 0.62f;
constexpr int kSegments = 10;
constexpr float kStep = 0.1f;

// Each clipper's own random walk: a heading that drifts a little every frame, bouncing off the
// grid's sides. The same seed gives the same walk in both benchmarks.
class Walks {
 public:
  Walks() : _random(2024) {
    std::uniform_real_distribution<float> u(1, kColumns - 1), v(1, kRows - 1), turn(0, 6.2831853f);
    for (int i = 0; i < kClippers; ++i) _walkers.push_back(Walker{Vec2(u(_random), v(_random)), turn(_random)});
  }
  // Advances every clipper by one frame's step.
  void Step() {
    std::uniform_real_distribution<float> drift(-0.5f, 0.5f);
    for (Walker& walker : _walkers) {
      walker.heading += drift(_random);
      Vec2 next = walker.position + kStep * Vec2(std::cos(walker.heading), std::sin(walker.heading));
      if (next.x < 0 || next.x > kColumns) walker.heading = 3.1415927f - walker.heading;
      if (next.y < 0 || next.y > kRows) walker.heading = -walker.heading;
      walker.position += kStep * Vec2(std::cos(walker.heading), std::sin(walker.heading));
    }
  }
  Vec2 Position(int clipper) const { return _walkers[static_cast<size_t>(clipper)].position; }

 private:
  struct Walker {
    Vec2 position;
    float heading;
  };
  std::mt19937 _random;
  std::vector<Walker> _walkers;
};

DestructibleTerrain& BuildGrid(HeadlessRunner& runner) {
  DestructibleTerrain::Settings settings;
  settings.columns = kColumns;
  settings.rows = kRows;
  settings.simplifyEpsilonPercent = 5;
  DestructibleTerrain& terrain = DestructibleTerrain::Create(runner.GetEngine(), settings);
  runner.Step(1);
  return terrain;
}

double Mean(const std::vector<double>& frameSeconds, size_t first, size_t last) {
  double sum = 0;
  for (size_t i = first; i < last; ++i) sum += frameSeconds[i];
  return sum / static_cast<double>(last - first) / kClippers * 1e6;
}

void ReportFrames(benchmark::State& state, const std::vector<double>& frameSeconds) {
  size_t tenth = frameSeconds.size() / 10;
  state.counters["first10_us"] = Mean(frameSeconds, 0, tenth);
  state.counters["last10_us"] = Mean(frameSeconds, frameSeconds.size() - tenth, frameSeconds.size());
}

// Runs every frame, timing each one into `frameSeconds`; the mean per clipper-frame becomes the
// iteration's time.
template <class RunFrame>
void TimeFrames(benchmark::State& state, std::vector<double>& frameSeconds, RunFrame&& runFrame) {
  using Clock = std::chrono::steady_clock;
  double total = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    auto start = Clock::now();
    runFrame(frame);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    frameSeconds[static_cast<size_t>(frame)] = seconds;
    total += seconds;
  }
  state.SetIterationTime(total / (kClippers * kFrames));
}

void BM_TerrainCut(benchmark::State& state) {
  std::vector<double> frameSeconds(kFrames, 0.0);
  for (auto _ : state) {
    HeadlessRunner runner;
    DestructibleTerrain& terrain = BuildGrid(runner);
    Walks walks;
    CircleShape circle;
    TimeFrames(state, frameSeconds, [&](int) {
      walks.Step();
      for (int i = 0; i < kClippers; ++i) {
        circle.Set(walks.Position(i), kRadius, kSegments);
        terrain.ExecuteClip(circle);
      }
    });
  }
  ReportFrames(state, frameSeconds);
}
BENCHMARK(BM_TerrainCut)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

// Notes the block differences of one clip as the grid is about to do them: each block the shape
// may cut (past the square test and the overlap test, as the grid asks) is subtracted next, from
// the polygons it holds now.
class RecordingCircle : public CircleShape {
 public:
  struct Difference {
    IntPolygons subject;
    IntPolygon clip;
  };
  explicit RecordingCircle(std::vector<Difference>& out) : _out(out) {}
  bool MayCut(const IntPolygons& ground) override {
    if (!CircleShape::MayCut(ground)) return false;
    _out.push_back(Difference{ground, GetVertices()});
    return true;
  }

 private:
  std::vector<Difference>& _out;
};

using RecordedFrame = std::vector<RecordingCircle::Difference>;

// The differences of every frame of the walk, recorded from a run of the whole pipeline.
std::vector<RecordedFrame> RecordDifferences() {
  std::vector<RecordedFrame> frames(kFrames);
  HeadlessRunner runner;
  DestructibleTerrain& terrain = BuildGrid(runner);
  Walks walks;
  for (RecordedFrame& frame : frames) {
    walks.Step();
    RecordingCircle circle(frame);
    for (int i = 0; i < kClippers; ++i) {
      circle.Set(walks.Position(i), kRadius, kSegments);
      terrain.ExecuteClip(circle);
    }
  }
  return frames;
}

// The polygon library alone on the pipeline's own differences. Each frame is replayed right after
// the pipeline ran the same frame on a grid of its own, so both meet the same machine load, and
// `pipeline_ratio` (pipeline time over library time, the same frames) comes out of one run.
void BM_ClipperOnly(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::vector<RecordedFrame> frames = RecordDifferences();
  std::vector<double> frameSeconds(kFrames, 0.0);
  IntPolygons result;
  double pipelineSeconds = 0, clipperSeconds = 0, differences = 0;
  for (auto _ : state) {
    HeadlessRunner runner;
    DestructibleTerrain& terrain = BuildGrid(runner);
    Walks walks;
    CircleShape circle;
    double iterationSeconds = 0;
    for (size_t frame = 0; frame < frames.size(); ++frame) {
      auto runPipeline = [&] {
        auto start = Clock::now();
        walks.Step();
        for (int i = 0; i < kClippers; ++i) {
          circle.Set(walks.Position(i), kRadius, kSegments);
          terrain.ExecuteClip(circle);
        }
        pipelineSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      };
      // Each goes first every other frame: the second finds the polygons warm in the caches.
      if (frame % 2 == 0) runPipeline();
      auto start = Clock::now();
      for (const RecordingCircle::Difference& difference : frames[frame]) {
        PolygonClip::Difference(difference.subject, difference.clip, result);
        benchmark::DoNotOptimize(result.data());
      }
      frameSeconds[frame] = std::chrono::duration<double>(Clock::now() - start).count();
      if (frame % 2 == 1) runPipeline();
      iterationSeconds += frameSeconds[frame];
      differences += static_cast<double>(frames[frame].size());
    }
    clipperSeconds += iterationSeconds;
    state.SetIterationTime(iterationSeconds / (kClippers * kFrames));
  }
  ReportFrames(state, frameSeconds);
  state.counters["pipeline_ratio"] = pipelineSeconds / std::max(clipperSeconds, 1e-12);
  state.counters["differences_per_cut"] =
      benchmark::Counter(differences / (kClippers * kFrames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ClipperOnly)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc
