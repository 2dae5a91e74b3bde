#include "autoplay/level_session.h"

#include <cstdio>

#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/lose_panel.h"
#include "game/ui/win_panel.h"

namespace tc {

namespace {

// Longest a result screen may take to move on to the next scene.
constexpr double kResultScreenSeconds = 20;
constexpr const char* kTimedOut = "timed out";

}  // namespace

struct LevelSession::Watch {
  Ref<GameController> controller;
  std::string scene;
  std::int32_t level = 0;
  double startTime = 0;
  double decidedTime = -1;
  bool played = false;
  bool reported = false;
};

std::string LevelOutcome::Line() const {
  char secondsText[32];
  std::snprintf(secondsText, sizeof secondsText, "%.1f", seconds);
  return "Level " + std::to_string(level) + " " + scene + ": " + (won ? "won" : "lost") + " after " + secondsText +
         " s (" + how + ")";
}

bool LevelOutcome::TimedOut() const { return how == kTimedOut; }

LevelSession::LevelSession(HeadlessRunner& runner) : _runner(runner), _bot(runner.GetEngine()) {}

std::vector<LevelOutcome> LevelSession::Play(int levels, double maxSecondsPerLevel,
                                             const std::function<void(const LevelOutcome&)>& report) {
  std::vector<LevelOutcome> outcomes;
  Engine& engine = _runner.GetEngine();
  Watch watch;
  double lastLevelTime = engine.GetTime().time;
  for (;;) {
    _bot.BeforeFrame();
    _runner.Step(1);
    GameController* controller = GameController::Instance.Get();
    if (!controller) {
      // A scene with no level in it gives the bot nothing to play; it must not wait forever.
      if (engine.GetTime().time - lastLevelTime > maxSecondsPerLevel) break;
      continue;
    }
    lastLevelTime = engine.GetTime().time;
    double elapsed = engine.GetTime().time - watch.startTime;
    // Every scene load, a reload of the same level included, brings a new level controller.
    if (watch.controller.Get() != controller) {
      // The last level is over once its result has taken effect: the next scene is up.
      if (static_cast<int>(outcomes.size()) == levels) break;
      BeginLevel(watch, *controller);
      elapsed = 0;
    }
    if (watch.reported) {
      // A result screen that never moves on (a stuck continue) ends the session too.
      if (elapsed > watch.decidedTime - watch.startTime + kResultScreenSeconds) break;
      continue;
    }
    LevelOutcome outcome;
    if (!ReadOutcome(watch, outcome)) {
      if (elapsed <= maxSecondsPerLevel) continue;
      outcome = {watch.level, watch.scene, false, elapsed, kTimedOut};
    }
    watch.reported = true;
    outcomes.push_back(outcome);
    if (report) report(outcome);
    if (outcome.TimedOut()) break;
  }
  return outcomes;
}

void LevelSession::BeginLevel(Watch& watch, GameController& controller) const {
  Engine& engine = _runner.GetEngine();
  watch = Watch{};
  watch.controller = &controller;
  watch.scene = engine.ActiveSceneName();
  watch.level = GlobalGameManager::Instance ? GlobalGameManager::Instance->Level : 0;
  watch.startTime = engine.GetTime().time;
}

bool LevelSession::ReadOutcome(Watch& watch, LevelOutcome& outcome) const {
  Engine& engine = _runner.GetEngine();
  GameController& controller = *GameController::Instance;
  if (controller.IsGame) watch.played = true;
  // The level is decided when play ends; its result screen says how, a second later.
  if (!watch.played || controller.IsGame) return false;
  if (watch.decidedTime < 0) watch.decidedTime = engine.GetTime().time;
  bool won = engine.FindFirst<WinPanel>() != nullptr;
  bool lost = engine.FindFirst<LosePanel>() != nullptr;
  if (!won && !lost) return false;
  outcome.level = watch.level;
  outcome.scene = watch.scene;
  outcome.won = won;
  outcome.seconds = watch.decidedTime - watch.startTime;
  outcome.how = controller.EndReason();
  return true;
}

}  // namespace tc
