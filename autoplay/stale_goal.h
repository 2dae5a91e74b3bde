// StaleGoalWatch: a goal the player has stood on for a while with nothing happening is stepped back
// from, then come back to. A trigger answers only a new touch: a key reached while the hands were
// still full (one lying just past a doorway, say) stays where it is until the player leaves it
// and returns.
#pragma once

#include <optional>

#include "autoplay/goals.h"
#include "engine/core/math.h"

namespace tc {

class StaleGoalWatch {
 public:
  // Where to steer instead of `goal`, if anywhere, with the player at `from` at game time `now`.
  std::optional<Goal> Instead(const Goal& goal, Vec3 from, double now);
  void Forget();

 private:
  std::optional<Vec3> _standingAt;
  double _standingSince = 0;
  std::optional<Vec3> _backingOffFrom;
  double _backingOffUntil = 0;
};

// ProgressWatch: a player that has not got clear of one small spot for a few seconds on its way to a
// goal further off is stuck (a rival in a one-cell gap pushing back, a hand swinging to and fro at
// a narrow opening, ground pressed against that its tool does not bite into): it backs up for a
// moment, the reverse of its way, letting the other come through, then tries again with a careful
// hand.
class ProgressWatch {
 public:
  // `stuckSeconds`: how long on one spot counts as stuck.
  explicit ProgressWatch(double stuckSeconds = 3) : _stuckSeconds(stuckSeconds) {}
  // Whether to back up now, with the player at `from` at game time `now`.
  bool BackingUp(Vec3 from, double now);
  // Whether the hand steers carefully now: just after backing up, it aims without wobbling.
  bool Careful(double now) const { return _carefulUntil && now < *_carefulUntil; }
  void Forget();

 private:
  double _stuckSeconds;
  Vec3 _from{0};
  std::optional<double> _since;
  std::optional<double> _backingUpUntil;
  std::optional<double> _carefulUntil;
};

// GoalProgress: a player far from its goal that has come no nearer it for a long while (dancing to
// and fro beside a monster that stands in its way, say) stops shying away and dashes along its way
// for a moment, as a person tired of waiting would: waiting on would only let the time run out.
class GoalProgress {
 public:
  // `patienceSeconds`: how long without coming nearer it waits.
  explicit GoalProgress(double patienceSeconds = 12) : _patienceSeconds(patienceSeconds) {}
  // Whether to dash now, steering at `goal` from `from` at game time `now`.
  bool Dashing(Vec3 goal, Vec3 from, double now);
  void Forget();

 private:
  double _patienceSeconds;
  std::optional<Vec3> _goal;
  float _nearest = 0;
  double _since = 0;
  std::optional<double> _dashingUntil;
};

}  // namespace tc
