// A whole level as the bot plays it, from its first frame until it is decided: every frame of the
// game (terrain cuts, physics, navigation, UI, tweens) but no drawing. Three cases: the one-room
// level from the start-up scene, three rooms with three rivals racing the bot, and the biggest
// level of the cycle. Of the two four-room levels with three rivals and two monsters (GrandCrown
// and CrownOfStone), CrownOfStone is the bigger: its map is 15 x 20 cells against 13 x 19, all of
// it stone, the slowest ground to dig, with the strongest rivals.
//
// Each case also counts the heap allocations of the frames in the steady state: from a few
// seconds into play (the level's objects woken, the first routes planned) until the frame
// before the one that decides the level (its result screen is built once, not every frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "autoplay/autoplay_bot.h"
#include "bench/allocation_counter.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"

namespace tc {
namespace {

constexpr int kRoomOneLevel = 2;
constexpr int kMaxFrames = 60 * 180;
// Game seconds of play before the frames count as the steady state.
constexpr double kSettleSeconds = 5;

bool LevelPlaying() {
  GameController* controller = GameController::Instance.Get();
  return controller && controller->IsGame;
}

// Plays the scene `scene` (with the stored level `level`) once per iteration.
void PlayLevelFrames(benchmark::State& state, const std::string& scene, int level) {
  double framesTotal = 0;
  double gameSecondsTotal = 0;
  double realSecondsTotal = 0;
  double steadyFramesTotal = 0;
  bench::AllocationTally steadyAllocations;
  for (auto _ : state) {
    HeadlessRunner runner;
    runner.GetEngine().Store().SetInt("Level", level);
    runner.LoadScene(scene);
    AutoplayBot bot(runner.GetEngine());
    bool played = false;
    int frames = 0;
    double startGameTime = runner.GetEngine().GetTime().time;
    double playStartedAt = -1;
    bench::AllocationCounter allocations;
    allocations.Pause();
    int steadyFrames = 0;
    bench::AllocationTally beforeLastFrame;
    auto start = std::chrono::steady_clock::now();
    for (; frames < kMaxFrames; ++frames) {
      double now = runner.GetEngine().GetTime().time;
      bool steady = played && now - playStartedAt >= kSettleSeconds;
      if (steady) {
        beforeLastFrame = allocations.Counted();
        allocations.Resume();
      }
      bot.BeforeFrame();
      runner.Step(1);
      allocations.Pause();
      if (!played && LevelPlaying()) {
        played = true;
        playStartedAt = runner.GetEngine().GetTime().time;
      }
      if (played && !LevelPlaying()) break;
      if (steady) ++steadyFrames;
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(real / std::max(frames, 1));
    framesTotal += frames;
    gameSecondsTotal += runner.GetEngine().GetTime().time - startGameTime;
    realSecondsTotal += real;
    // The deciding frame counted last; what it allocated is left out with it.
    bench::AllocationTally counted = played && !LevelPlaying() ? beforeLastFrame : allocations.Counted();
    steadyAllocations.count += counted.count;
    steadyAllocations.bytes += counted.bytes;
    steadyFramesTotal += steadyFrames;
  }
  double steadyFrames = std::max(steadyFramesTotal, 1.0);
  state.counters["frames_per_level"] = benchmark::Counter(framesTotal, benchmark::Counter::kAvgIterations);
  state.counters["sim_to_real"] = gameSecondsTotal / std::max(realSecondsTotal, 1e-9);
  state.counters["allocs_per_frame"] = static_cast<double>(steadyAllocations.count) / steadyFrames;
  state.counters["alloc_bytes_per_frame"] = static_cast<double>(steadyAllocations.bytes) / steadyFrames;
}

void BM_LevelFrame(benchmark::State& state) { PlayLevelFrames(state, "Boot", kRoomOneLevel); }

// The level map with three rivals, loaded by name.
void BM_LevelFrame_ThreeRoomsThreeRivals(benchmark::State& state) { PlayLevelFrames(state, "ThreeRooms", 1); }

// The biggest level of the cycle, by its map.
void BM_LevelFrame_CrownOfStone(benchmark::State& state) { PlayLevelFrames(state, "CrownOfStone", 1); }

// Timed per frame: each iteration plays the level once and counts the mean real time of its frames.
BENCHMARK(BM_LevelFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_ThreeRoomsThreeRivals)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_CrownOfStone)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc
