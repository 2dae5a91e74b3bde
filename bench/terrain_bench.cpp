// Terrain cutting under load: eight circle clippers wandering over a 40 × 60 grid for a minute of
// frames, through the grid's full clip operation, against the same block differences done by the
// polygon library alone.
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
BENCHMARK(BM_TerrainCut)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// Notes the block differences of one clip as the grid is about to do them: each block that
// passes the square test is subtracted next, from the polygons it holds now.
class RecordingCircle : public CircleShape {
 public:
  struct Difference {
    IntPolygons subject;
    IntPolygon clip;
  };
  RecordingCircle(DestructibleTerrain& terrain, std::vector<Difference>& out) : _terrain(terrain), _out(out) {}
  bool CheckBlockOverlapping(Vec2 p, float size) override {
    if (!CircleShape::CheckBlockOverlapping(p, size)) return false;
    int x = static_cast<int>(p.x / size), y = static_cast<int>(p.y / size);
    _out.push_back(Difference{_terrain.GetBlock(x, y)->Polygons(), GetVertices()});
    return true;
  }

 private:
  DestructibleTerrain& _terrain;
  std::vector<Difference>& _out;
};

void BM_ClipperOnly(benchmark::State& state) {
  // The sequence of differences, frame by frame, recorded from the same run.
  std::vector<std::vector<RecordingCircle::Difference>> frames(kFrames);
  {
    HeadlessRunner runner;
    DestructibleTerrain& terrain = BuildGrid(runner);
    Walks walks;
    for (int frame = 0; frame < kFrames; ++frame) {
      walks.Step();
      RecordingCircle circle(terrain, frames[static_cast<size_t>(frame)]);
      for (int i = 0; i < kClippers; ++i) {
        circle.Set(walks.Position(i), kRadius, kSegments);
        terrain.ExecuteClip(circle);
      }
    }
  }
  std::vector<double> frameSeconds(kFrames, 0.0);
  IntPolygons result;
  for (auto _ : state) {
    TimeFrames(state, frameSeconds, [&](int frame) {
      for (const RecordingCircle::Difference& difference : frames[static_cast<size_t>(frame)]) {
        PolygonClip::Difference(difference.subject, difference.clip, result);
        benchmark::DoNotOptimize(result.data());
      }
    });
  }
  ReportFrames(state, frameSeconds);
}
BENCHMARK(BM_ClipperOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc
