// A person's limits for the autoplay bot: the time it takes to react to something new, and a hand
// that wobbles and overshoots on the joystick. Every draw comes from the run's seed, so a seed
// plays the same way each time and another seed plays another way.
#pragma once

#include <optional>

#include "autoplay/goals.h"
#include "engine/core/math.h"
#include "engine/platform/random.h"

namespace tc {

// A person's reaction time, drawn afresh for every reaction.
constexpr double kFastestReaction = 0.2;
constexpr double kSlowestReaction = 0.35;

// A normally distributed draw of mean 0 and deviation 1, from uniform ones (Irwin–Hall): the
// generator gives the same numbers on every platform, which the standard distributions do not.
float NormalDraw(Random& random);

// Holds on to the plan under way until a person would have taken in a new one: a goal that comes
// up elsewhere (a key come into view, a door opening, a monster waking, an arrow in flight), or
// the goal gone, changes the plan only a reaction time after it was first seen. A goal that moves
// on smoothly (a rival walking, a step away from a threat) is followed at once.
class ReactionDelay {
 public:
  explicit ReactionDelay(Random& random) : _random(random) {}

  // The goal to steer to now, given the one the level asks for at game time `now` (real seconds).
  std::optional<Goal> Plan(const std::optional<Goal>& wanted, double now);
  // Drops the plan: the level is over, or the player died.
  void Forget();

 private:
  bool SamePlan(const std::optional<Goal>& wanted) const;

  Random& _random;
  std::optional<Goal> _plan;
  // When the goal now wanted was first seen to differ from the plan, and how long it takes in.
  std::optional<double> _changeSeenAt;
  double _reaction = 0;
};

// A finger on the relative joystick that aims the way a hand does: it turns toward the wanted
// direction like a spring, passes it and settles, drifts a little around its aim, and holds the
// drag a little longer or shorter than meant. Each hand has its own stiffness and damping.
class WobblyFinger {
 public:
  explicit WobblyFinger(Random& random);

  // The finger has just gone down meaning to steer `direction` (a unit vector): it starts off
  // somewhat off the mark.
  void Press(Vec2 direction);
  // Where the finger is, from where it went down, `seconds` after the last move, aiming for the
  // unit vector `direction` held `dragPixels` from the anchor.
  Vec2 Follow(Vec2 direction, float dragPixels, float seconds);

 private:
  Random& _random;
  float _naturalFrequency;
  float _damping;
  float _angle = 0;
  float _turnRate = 0;
  // Slow drifts of the aim and of the drag's length, each wandering back to none.
  float _aimDrift = 0;
  float _reachDrift = 0;
};

}  // namespace tc
