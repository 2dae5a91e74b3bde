// AutoplayBot: plays a level as a person would, through the pointer only — a finger put down on
// the HUD's touch area, dragged toward the next goal and lifted, and taps on the result screens'
// buttons. The run that owns it calls BeforeFrame ahead of every frame. The perfect bot knows the
// level at once and steers straight; the human one plays through a person's limits.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "autoplay/bot_kind.h"
#include "autoplay/goals.h"
#include "autoplay/human_limits.h"
#include "autoplay/stale_goal.h"
#include "engine/core/math.h"

namespace tc {

class Behaviour;
class Engine;
class NavWorld;

// Where on the screen (pointer pixels) the first of a panel's buttons that can be pressed and has
// slid in lies; none while there is no such button.
std::optional<Vec2> FirstTappableButton(Engine& engine, const Behaviour& panel);

struct BotSettings {
  BotKind kind = BotKind::Perfect;
  // The run's seed: every limit of the human bot is drawn from it.
  std::uint64_t seed = 1;
};

class AutoplayBot {
 public:
  explicit AutoplayBot(Engine& engine, BotSettings settings = {});

  void BeforeFrame();
  // The goal the bot steers to now; none while it waits or its finger is up.
  const std::optional<Goal>& Plan() const { return _plan; }

 private:
  enum class Finger { Up, Steering, Tapping };

  // What stands between the level and the finger for the human bot.
  struct HumanLimits {
    explicit HumanLimits(std::uint64_t seed);
    // The others draw from `random`, which must stay where it is.
    HumanLimits(const HumanLimits&) = delete;
    HumanLimits& operator=(const HumanLimits&) = delete;
    Random random;
    ReactionDelay reaction;
    DelayedSwerve swerve;
    WobblyFinger finger;
    Slips slips;
  };

  // The first goal the sources name, through the reaction delay for the human bot.
  std::optional<Goal> NextGoal();
  // Play is over for now (a result screen, the player dead): nothing is planned any more.
  void DropPlan();
  bool PlayResultScreen();
  // The result screen or wave panel on show that waits for one of its buttons, if any.
  const Behaviour* PanelWaitingForATap() const;
  // Presses the first of the panel's buttons that can be pressed and has slid in.
  void TapFirstButton(const Behaviour& panel);
  void Steer(const Goal& goal);
  void LiftFinger();
  // Where the finger is held, from the anchor, to steer `direction` (a unit vector).
  Vec2 DragFor(Vec2 direction);
  // Where on the screen the finger goes down to steer: low in the middle, on the touch area.
  Vec2 SteeringAnchor() const;
  // Where to head now on the way to `goal`: the next corner of a route over the navigation mesh.
  Vec3 NextWaypoint(Vec3 from, Vec3 goal);
  // For the human bot: the point a roundabout way to `goal` passes while it lasts, else the goal.
  Vec3 RoundaboutOr(NavWorld& navigation, Vec3 from, Vec3 goal);
  // A new goal now and then goes by a roundabout way: a point well off the straight line to it.
  std::optional<Vec3> WorseWayTo(NavWorld& navigation, Vec3 from, Vec3 goal);

  Engine& _engine;
  // Before the sight and the sources, which draw from it; none for the perfect bot.
  std::unique_ptr<HumanLimits> _human;
  // Before the sources, which look through it.
  Sight _sight;
  std::vector<std::unique_ptr<GoalSource>> _sources;
  StaleGoalWatch _staleGoal;
  ProgressWatch _progress;
  GoalProgress _goalProgress;
  std::optional<Goal> _plan;
  Finger _finger = Finger::Up;
  Vec2 _anchor{0};
  // Frames a result screen has been on show, so taps come once its buttons have slid in.
  int _resultScreenFrames = 0;
  int _framesHeldWithoutPlay = 0;
  std::vector<Vec3> _route;
  Vec3 _routeGoal{0};
  int _framesUntilReplan = 0;
  // The goal a roundabout way was last drawn for, and the point that way passes, while it lasts.
  std::optional<Vec3> _wayDrawnFor;
  std::optional<Vec3> _roundabout;
};

}  // namespace tc
