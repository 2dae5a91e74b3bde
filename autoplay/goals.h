// Goals of the autoplay bot: where it should steer the player next. Each source looks at the
// level as a player would see it and names a point, or none; the bot takes the first that does.
// A new kind of goal is one GoalSource here and its line in DefaultGoalSources, placed by priority.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Door;
class Engine;

struct Goal {
  Vec3 position{0};
  // What it is, for a reader of the code or a debugger: always a literal, so naming it costs nothing.
  std::string_view what;
  // Straight at it rather than along a route over the mesh: for a doorway the mesh counts as shut
  // while its door closes behind the player.
  bool straight = false;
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

// A bomb or rocket trap within reach while monsters of the player's room hunt the player: knocked
// down they stop chasing, and all down at once they win their wave.
class MonsterWeaponGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// While the crown lies beyond a closed door: the nearest key within reach, until the player has one.
class KeyGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// With a key, while the crown lies beyond a closed door: through the nearest door out of the
// player's room, which opens for the key — and on through it once the key is handed in, so the
// door closing behind does not leave the player on the wrong side.
class DoorGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;

 private:
  Ref<Door> _passing;
};

// The crown, while it is still on its stand.
class CrownGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// The sources in the order the bot asks them: the first with a goal wins.
std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources();

}  // namespace tc
