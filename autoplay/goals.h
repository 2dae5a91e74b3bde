// Goals of the autoplay bot: where it should steer the player next. Each source looks at the
// level as a player would see it and names a point, or none; the bot takes the first that does.
// A new kind of goal is one GoalSource here and its line in DefaultGoalSources, placed by priority.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "autoplay/sight.h"
#include "autoplay/slips.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Door;
class Enemy;
class Key;
class Engine;
class GameController;

struct Goal {
  Vec3 position{0};
  // What it is, for a reader of the code or a debugger: always a literal, so naming it costs nothing.
  std::string_view what;
};

// Can the player walk there now? Not through a closed door into another room, say.
bool Reachable(Engine& engine, Vec3 from, Vec3 at);

class GoalSource {
 public:
  virtual ~GoalSource() = default;
  // Every frame of play, before any source is asked, so a source that keeps track of the level
  // sees every moment of it, even while a goal before it leads.
  virtual void Watch(Engine& engine) { (void)engine; }
  virtual std::optional<Goal> Next(Engine& engine) = 0;
};

// A source that goes only for the buried things its sight knows of (by default, every one).
class SightedGoalSource : public GoalSource {
 protected:
  explicit SightedGoalSource(Sight& sight) : _sight(sight) {}
  Sight& _sight;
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

// A rival the player can beat (a tie goes to the player) carrying a key the player needs, while it
// is near (and in view, for a bot that sees only the screen): the fight hands the key over. A push costs a rival only a
// moment, so one without a key is not worth the way.
class WeakerRivalGoal : public SightedGoalSource {
 public:
  explicit WeakerRivalGoal(Sight& sight = Sight::AllKnowing()) : SightedGoalSource(sight) {}
  std::optional<Goal> Next(Engine& engine) override;
};

// A bomb or rocket trap within reach while monsters of the player's room hunt the player: knocked
// down they stop chasing, and all down at once they win their wave.
class MonsterWeaponGoal : public SightedGoalSource {
 public:
  explicit MonsterWeaponGoal(Sight& sight = Sight::AllKnowing()) : SightedGoalSource(sight) {}
  std::optional<Goal> Next(Engine& engine) override;
};

// Away from where an archer's arrow in flight will come down, while the player stands near it.
class ArrowDodgeGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// A trap not yet used whose blast would catch a rival or a monster now (a rocket finds its own
// target anywhere), when it lies not far off the way and no rival is nearer to it: a rival gets
// there first and sets it off against the player racing in.
class TrapGoal : public SightedGoalSource {
 public:
  explicit TrapGoal(Sight& sight = Sight::AllKnowing()) : SightedGoalSource(sight) {}
  std::optional<Goal> Next(Engine& engine) override;
};

// A booster or a tool upgrade not yet taken, when it lies not far off the way.
class PickupGoal : public SightedGoalSource {
 public:
  explicit PickupGoal(Sight& sight = Sight::AllKnowing()) : SightedGoalSource(sight) {}
  std::optional<Goal> Next(Engine& engine) override;
};

// Keys and doors, while a door leads on from the player's room: without a key, the nearest key it
// can reach (now and then, after a slip, another one it knows of; knowing of none, ground not yet
// seen, where one may lie); with one, the point in front of the door, then through it.
class KeysAndDoorsGoal : public SightedGoalSource {
 public:
  explicit KeysAndDoorsGoal(Sight& sight = Sight::AllKnowing(), Slips& slips = Slips::None())
      : SightedGoalSource(sight), _slips(slips) {}
  // Forgets the last level's doors when a new level comes up, and notes a door just come through.
  void Watch(Engine& engine) override;
  std::optional<Goal> Next(Engine& engine) override;

 private:
  // A player that slipped through behind the rival that opened a door may be pushed out on its far
  // side by the leaf as that rival closes it: its room does not count, yet the door is behind it
  // for good, and the way back through it leads nowhere.
  void NotePushedThrough(Engine& engine, Vec3 from);
  // Away from the closing trigger of a door passed that stands open still, while carrying a key.
  std::optional<Goal> ClearOfPassedDoorways(Vec3 from) const;
  bool Passed(const Door& door) const;
  // Does the walk to `at` lead back through a door the player has come through?
  bool BehindPassedDoor(Engine& engine, Vec3 from, Vec3 at) const;
  // The nearest door not yet passed; when it is out of reach and the player carries a key, a
  // passed one that is the way on from where the player stands.
  Door* OnwardDoor(Engine& engine, Vec3 from, bool carryingKey) const;
  // A key the player can take and knows of.
  bool Takeable(const Key& key) const;
  // A key the player may make for: takeable, and ahead of it. A key back through a door already
  // passed is no use: that door closes behind the player, who would be shut in the room it left.
  bool Wanted(Engine& engine, const Key& key, Vec3 from) const;
  std::optional<Goal> NearestKey(Engine& engine, Vec3 from) const;
  std::optional<Goal> KeyOrSearch(Engine& engine, Vec3 from);
  // The key chosen after a slip, while it can still be taken and walked to.
  std::optional<Goal> OtherKey(Engine& engine, Vec3 from);
  // Once a room: whether a slip makes for a known key other than the `nearest`, and which.
  void ChooseOtherKey(Engine& engine, Vec3 from, Vec3 nearest);
  std::optional<Goal> ThroughDoor(Door& door, Vec3 from);

  Slips& _slips;
  Ref<GameController> _level;
  std::int32_t _room = 0;
  std::vector<Ref<Door>> _passedDoors;
  // The walk to a key, kept between calls: keys are looked at every frame.
  mutable std::vector<Vec3> _walk;
  // The door the player is making for, with its key; then the one it is still walking out of.
  Ref<Door> _approached;
  Ref<Door> _leaving;
  // The key a slip made for instead of the nearest, and the room that choice was drawn in.
  Ref<Key> _otherKey;
  std::int32_t _keyChosenInRoom = 0;
};

// The crown, while it is still on its stand.
class CrownGoal : public GoalSource {
 public:
  std::optional<Goal> Next(Engine& engine) override;
};

// The sources in the order the bot asks them: the first with a goal wins.
std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources(Sight& sight = Sight::AllKnowing(),
                                                            Slips& slips = Slips::None());

}  // namespace tc
