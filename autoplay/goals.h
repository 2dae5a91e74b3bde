// Goals of the autoplay bot: where it should steer the player next. Each source looks at the
// level as a player would see it and names a point, or none; the bot takes the first that does.
// A new kind of goal is one GoalSource here and its line in DefaultGoalSources, placed by priority.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tc {

class Engine;

struct Goal {
  Vec3 position{0};
  // What it is, for a reader of the code or a debugger: always a literal, so naming it costs nothing.
  std::string_view what;
};

class GoalSource {
 public:
  virtual ~GoalSource() = default;
  virtual std::optional<Goal> Next(Engine& engine) = 0;
};

// The tutorial pointer on show, while the level is a tutorial.
class TutorialArrowGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// Away from a stronger rival that has come close: a few steps straight away from it.
class StrongerRivalAvoidance : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// A rival the player can beat (a tie goes to the player), while one is near: its key is worth
// taking and the race is shorter by one.
class WeakerRivalGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// The crown, while it is still on its stand.
class CrownGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// The sources in the order the bot asks them: the first with a goal wins.
std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources();

}  // namespace tc
