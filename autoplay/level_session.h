// LevelSession: plays levels with the autoplay bot and tells how each one ended.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/autoplay_bot.h"
#include "engine/core/ref.h"

namespace tc {

class GameController;
class HeadlessRunner;

struct LevelOutcome {
  std::int32_t level = 0;
  std::string scene;
  bool won = false;
  // Game time from the level's first frame to the moment it was decided.
  double seconds = 0;
  std::string how;

  // "Level 1 Tutorial: won after 21.4 s (took the crown)"
  std::string Line() const;
  // Whether the level ran out of time undecided.
  bool TimedOut() const;
};

class LevelSession {
 public:
  // The bot's limits, if it is the human one, are drawn from the runner's seed.
  explicit LevelSession(HeadlessRunner& runner, BotKind bot = BotKind::Perfect);

  // Plays from the running scene until `levels` levels have ended and the last one's result has
  // taken effect (the next scene is up); a level that takes longer than `maxSecondsPerLevel` of
  // game time ends as lost ("timed out"), and so does the session. A scene that brings no level
  // for that long ends it too, with fewer outcomes than asked for. Each outcome goes to `report`
  // as soon as it is known.
  std::vector<LevelOutcome> Play(int levels, double maxSecondsPerLevel,
                                 const std::function<void(const LevelOutcome&)>& report = {});

  // The same one frame at a time, for a platform whose frames come from outside (a browser's frame
  // callback): Begin once, then Step once per frame until it returns false.
  void Begin(int levels, double maxSecondsPerLevel, std::function<void(const LevelOutcome&)> report = {});
  bool Step();
  // The watch alone, after a frame someone else played (a replay's): false once the asked-for
  // levels are done.
  bool AfterFrame();
  const std::vector<LevelOutcome>& Outcomes() const { return _outcomes; }

 private:
  struct Watch {
    Ref<GameController> controller;
    std::string scene;
    std::int32_t level = 0;
    double startTime = 0;
    double decidedTime = -1;
    bool played = false;
    bool reported = false;
  };

  void BeginLevel(Watch& watch, GameController& controller) const;
  // Once the level is decided and its result screen is up: how it ended.
  bool ReadOutcome(Watch& watch, LevelOutcome& outcome) const;

  HeadlessRunner& _runner;
  AutoplayBot _bot;
  int _levels = 0;
  double _maxSecondsPerLevel = 0;
  std::function<void(const LevelOutcome&)> _report;
  std::vector<LevelOutcome> _outcomes;
  Watch _watch;
  double _lastLevelTime = 0;
};

}  // namespace tc
