// Levels as the bot plays them: every frame of the game (terrain cuts, physics, navigation, UI,
// tweens) but no drawing.
//
// - BM_LevelStart_<Level>: from the load call to the end of the first frame, the stall a player
//   sees when a level comes up. "start:0" plays the level for the first time in the process (in a
//   new engine; its navigation mesh baked into the data folder by an earlier run), "start:1" loads
//   it again in the same engine, as a lost level does (the old level's teardown included), and
//   "start:2" plays it for the first time on a fresh install (the mesh built from the geometry).
// - BM_LevelFrame_<Level>: the steady frames only, from a few seconds into play (the level's
//   objects woken, the first routes planned) until the frame before the one that decides the
//   level (its result screen is built once, not every frame); loading and settling run untimed.
//   Counters: heap allocations a frame (and of them, those the polygon library makes inside its
//   cuts) and game seconds played per real second.
// - BM_LevelFrame_Rivals/N: one generated map with N rivals, for how the cost grows with them.
//
// The biggest levels of the cycle by ground: SandSea (21 x 26 cells of 3 units), GrandCrown
// (27 x 35) and CrownOfStone (30 x 31, all stone, the slowest ground to dig).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "bench/allocation_counter.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/world/polygon_clip.h"

namespace tc {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxFrames = 60 * 180;
// Game seconds of play before the frames count as the steady state.
constexpr double kSettleSeconds = 5;
// Frames a level plays before it is restarted: the two seconds of a lost level's screen.
constexpr int kFramesBeforeRestart = 120;
// The stored level that makes Boot start RoomOne.
constexpr int kRoomOneLevel = 2;

bool LevelPlaying() {
  GameController* controller = GameController::Instance.Get();
  return controller && controller->IsGame;
}

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// A level loaded in a runner of its own, stepped with the bot at the finger.
class LevelPlay {
 public:
  LevelPlay(const std::string& scene, int storedLevel) {
    _runner.GetEngine().Store().SetInt("Level", storedLevel);
    if (!_runner.LoadScene(scene, &_error)) return;
    _bot = std::make_unique<AutoplayBot>(_runner.GetEngine());
  }
  bool Loaded() const { return _bot != nullptr; }
  const std::string& Error() const { return _error; }

  void Frame() {
    _bot->BeforeFrame();
    _runner.Step(1);
    if (!_playStartedAt && LevelPlaying()) _playStartedAt = GameTime();
  }
  bool Decided() const { return _playStartedAt && !LevelPlaying(); }
  bool Settled() { return _playStartedAt && GameTime() - *_playStartedAt >= kSettleSeconds; }
  double GameTime() { return _runner.GetEngine().GetTime().time; }
  std::int64_t FramesRun() const { return _runner.FramesRun(); }

 private:
  HeadlessRunner _runner;
  std::unique_ptr<AutoplayBot> _bot;
  std::string _error;
  std::optional<double> _playStartedAt;
};

// A frame of the steady state, on its own so a profiler can take these frames alone.
[[gnu::noinline]] void SteadyFrame(LevelPlay& play) { play.Frame(); }

// How a level comes up: played for the first time in the process, its navigation mesh read from
// the data folder where an earlier run baked it; loaded again in the same engine, as a lost level
// is; or played for the first time on a fresh install, the mesh built from the geometry.
enum class Start { First, Restart, FirstEver };

// A data folder of its own for the benchmark's runs, emptied when it is done.
class BenchDataFolder {
 public:
  BenchDataFolder() : _folder(std::filesystem::temp_directory_path() / "tunnelcrown-bench-start") {
    std::filesystem::remove_all(_folder);
  }
  ~BenchDataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_folder, ignored);
  }
  RunnerOptions Options() const {
    RunnerOptions options;
    options.dataFolder = _folder;
    return options;
  }

 private:
  std::filesystem::path _folder;
};

bool LoadOrSkip(benchmark::State& state, HeadlessRunner& runner, const std::string& scene) {
  std::string error;
  if (runner.LoadScene(scene, &error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

// Times the load call and the first frame of `scene`.
void TimeLevelStart(benchmark::State& state, const std::string& scene, Start start) {
  BenchDataFolder folder;
  RunnerOptions options = start == Start::FirstEver ? RunnerOptions{} : folder.Options();
  // What an earlier run (a first play) or the earlier play of the level (a restart) left behind.
  std::optional<HeadlessRunner> earlier(std::in_place, options);
  if (!LoadOrSkip(state, *earlier, scene)) return;
  earlier->Step(1);
  // A new run takes the data folder over from the one before.
  if (start != Start::Restart) earlier.reset();
  for (auto _ : state) {
    std::optional<HeadlessRunner> fresh;
    if (start != Start::Restart) {
      NavMeshBuilder::ForgetLastBuilt();
      fresh.emplace(options);
    }
    HeadlessRunner& runner = fresh ? *fresh : *earlier;
    auto begin = Clock::now();
    if (!LoadOrSkip(state, runner, scene)) return;
    runner.Step(1);
    state.SetIterationTime(Seconds(begin));
    // A lost level plays on a while before it restarts; the old level's memory is freed by then.
    if (start == Start::Restart) runner.Step(kFramesBeforeRestart);
  }
}

// Plays `scene` once per iteration and times its steady frames.
void TimeSteadyFrames(benchmark::State& state, const std::string& scene, int storedLevel) {
  PolygonClip::ObserveLibraryCalls(&bench::InsideLibrary);
  double steadyFrames = 0, steadySeconds = 0, steadyGameSeconds = 0;
  bench::AllocationTally steadyAllocations;
  for (auto _ : state) {
    state.PauseTiming();
    LevelPlay play(scene, storedLevel);
    if (!play.Loaded()) {
      state.SkipWithError(play.Error().c_str());
      return;
    }
    while (!play.Settled() && !play.Decided() && play.FramesRun() < kMaxFrames) play.Frame();
    double iterationSeconds = 0, steadyFramesOf = 0;
    while (!play.Decided() && play.FramesRun() < kMaxFrames) {
      double gameTimeBefore = play.GameTime();
      bench::AllocationCounter allocations;
      auto begin = Clock::now();
      SteadyFrame(play);
      double seconds = Seconds(begin);
      allocations.Pause();
      // The deciding frame builds the result screen: not a steady frame.
      if (play.Decided()) break;
      iterationSeconds += seconds;
      steadyGameSeconds += play.GameTime() - gameTimeBefore;
      steadyFrames += 1;
      steadyFramesOf += 1;
      bench::AllocationTally counted = allocations.Counted();
      steadyAllocations.count += counted.count;
      steadyAllocations.bytes += counted.bytes;
      steadyAllocations.libraryCount += counted.libraryCount;
    }
    steadySeconds += iterationSeconds;
    state.ResumeTiming();
    state.SetIterationTime(iterationSeconds / std::max(steadyFramesOf, 1.0));
  }
  double frames = std::max(steadyFrames, 1.0);
  state.counters["steady_frames"] = benchmark::Counter(steadyFrames, benchmark::Counter::kAvgIterations);
  state.counters["sim_to_real"] = steadyGameSeconds / std::max(steadySeconds, 1e-9);
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations.count) / frames;
  state.counters["alloc_bytes_per_frame"] = static_cast<double>(steadyAllocations.bytes) / frames;
  // Of allocs_per_frame, those the polygon library makes inside its cuts.
  state.counters["clipper_allocs_per_frame"] = static_cast<double>(steadyAllocations.libraryCount) / frames;
}

// One room, the crown at the far end, the player in the middle of the start row and `rivals`
// rivals of the player's level on open floor around it.
std::string RivalsMapFile(int rivals) {
  constexpr int kInside = 27;
  std::string map = "// Generated for the rival benchmarks.\nground: Sand\nmap:\n";
  std::string wall(kInside + 2, '#');
  map += wall + "\n";
  map += "#" + std::string(kInside / 2, '_') + "C" + std::string(kInside / 2, '_') + "#\n";
  for (int row = 0; row < 14; ++row) map += "#" + std::string(kInside, '.') + "#\n";
  // The start rows' cells but the player's, the rivals spread evenly over them.
  constexpr int kStartRows = 3;
  constexpr int kCells = kStartRows * kInside - 1;
  std::vector<std::string> rows(kStartRows, std::string(kInside, '_'));
  rows.back()[kInside / 2] = 'P';
  for (int i = 0; i < rivals; ++i) {
    int cell = i * kCells / rivals;
    if (cell >= (kStartRows - 1) * kInside + kInside / 2) ++cell;
    rows[static_cast<size_t>(cell / kInside)][static_cast<size_t>(cell % kInside)] = 'R';
  }
  for (const std::string& row : rows) map += "#" + row + "#\n";
  map += wall + "\n";
  auto file =
      std::filesystem::temp_directory_path() / ("tunnelcrown-bench-rivals-" + std::to_string(rivals) + ".level");
  std::ofstream(file) << map;
  return file.string();
}

void BM_LevelStart_CrownOfStone(benchmark::State& state) {
  TimeLevelStart(state, "CrownOfStone", static_cast<Start>(state.range(0)));
}
void BM_LevelStart_GrandCrown(benchmark::State& state) {
  TimeLevelStart(state, "GrandCrown", static_cast<Start>(state.range(0)));
}
void BM_LevelStart_SandSea(benchmark::State& state) {
  TimeLevelStart(state, "SandSea", static_cast<Start>(state.range(0)));
}

void BM_LevelFrame_RoomOne(benchmark::State& state) { TimeSteadyFrames(state, "Boot", kRoomOneLevel); }
void BM_LevelFrame_ThreeRooms(benchmark::State& state) { TimeSteadyFrames(state, "ThreeRooms", 1); }
void BM_LevelFrame_SandSea(benchmark::State& state) { TimeSteadyFrames(state, "SandSea", 1); }
void BM_LevelFrame_GrandCrown(benchmark::State& state) { TimeSteadyFrames(state, "GrandCrown", 1); }
void BM_LevelFrame_CrownOfStone(benchmark::State& state) { TimeSteadyFrames(state, "CrownOfStone", 1); }
void BM_LevelFrame_Rivals(benchmark::State& state) {
  TimeSteadyFrames(state, RivalsMapFile(static_cast<int>(state.range(0))), 1);
}

void StartCases(benchmark::internal::Benchmark* b) {
  b->ArgName("start");
  for (Start start : {Start::First, Start::Restart, Start::FirstEver}) b->Arg(static_cast<int>(start));
  b->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_LevelStart_CrownOfStone)->Apply(StartCases);
BENCHMARK(BM_LevelStart_GrandCrown)->Apply(StartCases);
BENCHMARK(BM_LevelStart_SandSea)->Apply(StartCases);

// Each iteration plays the level once; the time column is its mean steady frame.
void FrameCases(benchmark::internal::Benchmark* b) { b->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond); }
BENCHMARK(BM_LevelFrame_RoomOne)->Apply(FrameCases);
BENCHMARK(BM_LevelFrame_ThreeRooms)->Apply(FrameCases);
BENCHMARK(BM_LevelFrame_SandSea)->Apply(FrameCases);
BENCHMARK(BM_LevelFrame_GrandCrown)->Apply(FrameCases);
BENCHMARK(BM_LevelFrame_CrownOfStone)->Apply(FrameCases);
BENCHMARK(BM_LevelFrame_Rivals)->ArgName("rivals")->Arg(0)->Arg(3)->Arg(12)->Arg(50)->Apply(FrameCases);

}  // namespace
}  // namespace tc
