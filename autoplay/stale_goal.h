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

}  // namespace tc
