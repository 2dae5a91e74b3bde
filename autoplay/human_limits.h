// A person's limits for the autoplay bot: the time it takes to react to something new, a hand
// that wobbles and overshoots on the joystick, and now and then a worse choice than the best. Every draw comes from the
// run's seed, so a seed plays the same way each time and another seed plays another way.
#pragma once

#include <optional>

#include "autoplay/goals.h"
#include "autoplay/slips.h"
#include "engine/core/math.h"
#include "engine/platform/random.h"

namespace tc {

// A person's reaction time, drawn afresh for every reaction.
constexpr double kFastestReaction = 0.2;
constexpr double kSlowestReaction = 0.35;

// A reaction time drawn from the range above.
double ReactionTime(Random& random);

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

// Swerves from a hunting monster only a reaction time after the need to swerve first showed: until
// then the finger keeps to the way it was going. Having reacted, a person keeps an eye on the
// monster, and swerves again at once while the need comes back within a few seconds.
class DelayedSwerve {
 public:
  explicit DelayedSwerve(Random& random) : _random(random) {}

  // The direction to steer: `straight`, the way to the goal, until a person has taken in that
  // `swerved` (the way clear of monsters) differs from it, at game time `now` (real seconds).
  Vec2 Steer(Vec2 straight, Vec2 swerved, double now);

 private:
  Random& _random;
  std::optional<double> _needSeenAt;
  double _reaction = 0;
  // The last moment a swerve was needed, while the person still watches for the next.
  std::optional<double> _lastNeed;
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
