#include "autoplay/level_session.h"

#include <cstdio>

#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/lose_panel.h"
#include "game/ui/wave_panels.h"
#include "game/ui/win_panel.h"

namespace tc {

namespace {

// Longest a result screen may take to move on to the next scene.
constexpr double kResultScreenSeconds = 20;
constexpr const char* kTimedOut = "timed out";

}  // namespace

std::string LevelOutcome::Line() const {
  char secondsText[32];
  std::snprintf(secondsText, sizeof secondsText, "%.1f", seconds);
  return "Level " + std::to_string(level) + " " + scene + ": " + (won ? "won" : "lost") + " after " + secondsText +
         " s (" + how + ")";
}

bool LevelOutcome::TimedOut() const { return how == kTimedOut; }

LevelSession::LevelSession(HeadlessRunner& runner, BotKind bot)
    : _runner(runner), _bot(runner.GetEngine(), BotSettings{bot, runner.Options().seed}) {}

std::vector<LevelOutcome> LevelSession::Play(int levels, double maxSecondsPerLevel,
                                             const std::function<void(const LevelOutcome&)>& report) {
  Begin(levels, maxSecondsPerLevel, report);
  // A level already loaded counts from now, before its first frame, as its replay counts it.
  bool playing = AfterFrame();
  while (playing && Step()) {
  }
  return _outcomes;
}

void LevelSession::Begin(int levels, double maxSecondsPerLevel, std::function<void(const LevelOutcome&)> report) {
  _levels = levels;
  _maxSecondsPerLevel = maxSecondsPerLevel;
  _report = std::move(report);
  _outcomes.clear();
  _watch = Watch{};
  _lastLevelTime = _runner.GetEngine().GetTime().time;
}

bool LevelSession::Step() {
  _bot.BeforeFrame();
  _runner.Step(1);
  return AfterFrame();
}

bool LevelSession::AfterFrame() {
  Engine& engine = _runner.GetEngine();
  GameController* controller = GameController::Instance.Get();
  if (!controller) {
    // A scene with no level in it gives the bot nothing to play; it must not wait forever.
    return engine.GetTime().time - _lastLevelTime <= _maxSecondsPerLevel;
  }
  _lastLevelTime = engine.GetTime().time;
  double elapsed = engine.GetTime().time - _watch.startTime;
  // Every scene load, a reload of the same level included, brings a new level controller.
  if (_watch.controller.Get() != controller) {
    // The last level is over once its result has taken effect: the next scene is up.
    if (static_cast<int>(_outcomes.size()) == _levels) return false;
    BeginLevel(_watch, *controller);
    elapsed = 0;
  }
  if (_watch.reported) {
    // A result screen that never moves on (a stuck continue) ends the session too.
    return elapsed <= _watch.decidedTime - _watch.startTime + kResultScreenSeconds;
  }
  LevelOutcome outcome;
  if (!ReadOutcome(_watch, outcome)) {
    if (elapsed <= _maxSecondsPerLevel) return true;
    outcome = {_watch.level, _watch.scene, false, elapsed, kTimedOut};
  }
  _watch.reported = true;
  _outcomes.push_back(outcome);
  if (_report) _report(outcome);
  return !outcome.TimedOut();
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
  // A monster's kill brings up the wave-lost panel in place of the lose screen.
  bool lost =
      engine.FindFirst<LosePanel>() != nullptr || (WaveLosePanel::Instance && WaveLosePanel::Instance->IsShown());
  if (!won && !lost) return false;
  outcome.level = watch.level;
  outcome.scene = watch.scene;
  outcome.won = won;
  outcome.seconds = watch.decidedTime - watch.startTime;
  outcome.how = controller.EndReason();
  return true;
}

}  // namespace tc
