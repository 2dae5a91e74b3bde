// A whole level as the bot plays it, from its first frame until it is decided: every frame of the
// game (terrain cuts, physics, navigation, UI, tweens) but no drawing. Two cases: the one-room
// level from the start-up scene, and three rooms with three rivals racing the bot.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "autoplay/autoplay_bot.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"

namespace tc {
namespace {

constexpr int kRoomOneLevel = 2;
constexpr int kMaxFrames = 60 * 180;

// Plays the scene `scene` (with the stored level `level`) once per iteration.
void PlayLevelFrames(benchmark::State& state, const std::string& scene, int level) {
  double framesTotal = 0;
  double gameSecondsTotal = 0;
  double realSecondsTotal = 0;
  for (auto _ : state) {
    HeadlessRunner runner;
    runner.GetEngine().Store().SetInt("Level", level);
    runner.LoadScene(scene);
    AutoplayBot bot(runner.GetEngine());
    bool played = false;
    int frames = 0;
    double startGameTime = runner.GetEngine().GetTime().time;
    auto start = std::chrono::steady_clock::now();
    for (; frames < kMaxFrames; ++frames) {
      bot.BeforeFrame();
      runner.Step(1);
      GameController* controller = GameController::Instance.Get();
      if (controller && controller->IsGame) played = true;
      if (played && controller && !controller->IsGame) break;
    }
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(real / std::max(frames, 1));
    framesTotal += frames;
    gameSecondsTotal += runner.GetEngine().GetTime().time - startGameTime;
    realSecondsTotal += real;
  }
  state.counters["frames_per_level"] = benchmark::Counter(framesTotal, benchmark::Counter::kAvgIterations);
  state.counters["sim_to_real"] = gameSecondsTotal / std::max(realSecondsTotal, 1e-9);
}

void BM_LevelFrame(benchmark::State& state) { PlayLevelFrames(state, "Boot", kRoomOneLevel); }

// The level map with three rivals, loaded by name.
void BM_LevelFrame_ThreeRoomsThreeRivals(benchmark::State& state) { PlayLevelFrames(state, "ThreeRooms", 1); }

// Timed per frame: each iteration plays the level once and counts the mean real time of its frames.
BENCHMARK(BM_LevelFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_ThreeRoomsThreeRivals)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tc
