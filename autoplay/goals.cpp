#include "autoplay/goals.h"

#include <limits>

#include "autoplay/monster_sense.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/flow/tags.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"
#include "game/world/trap.h"
#include "game/world/tutorial_arrow.h"

namespace tc {

std::optional<Goal> TutorialArrowGoal::Next(Engine& engine) {
  GameController* controller = GameController::Instance.Get();
  if (!controller || !controller->IsTutorial) return std::nullopt;
  // FindFirst sees only active objects: the pointer on show.
  TutorialArrow* arrow = engine.FindFirst<TutorialArrow>();
  if (!arrow) return std::nullopt;
  return Goal{arrow->GetNode().Position(), "tutorial pointer"};
}

namespace {

// Monsters this near make a weapon worth fetching, if it lies within this long a walk.
constexpr float kWeaponWatchDistance = 12;
constexpr float kWeaponReach = 10;

bool KnocksMonstersDown(const Trap& trap) { return trap.Type() == TrapTypes::Bomb || trap.Type() == TrapTypes::Rocket; }

float WalkLength(Vec3 from, const std::vector<Vec3>& corners) {
  float length = 0;
  for (Vec3 corner : corners) {
    length += glm::distance(from, corner);
    from = corner;
  }
  return length;
}

// Keys and traps keep their collect collider's tag until someone takes them.
bool StillThere(const Behaviour& pickup, std::string_view tag) {
  for (Collider* collider : pickup.GetGameObject().GetComponentsInChildren<Collider>()) {
    if (collider->GetGameObject().CompareTag(tag)) return true;
  }
  return false;
}

// How far the bot walks to `to` over the mesh; none when a wall or a closed door is in the way.
std::optional<float> WalkTo(NavWorld& navigation, Vec3 from, Vec3 to) {
  std::vector<Vec3> corners;
  if (!navigation.FindPath(from, to, corners)) return std::nullopt;
  return WalkLength(from, corners);
}

// The player's position and the navigation mesh, when both are there to plan with.
struct Planning {
  NavWorld* navigation = nullptr;
  Player* player = nullptr;
  Vec3 from{0};
};
std::optional<Planning> PlanningFor(Engine& engine) {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  Player* player = Player::Instance.Get();
  if (!navigation || !navigation->HasMesh() || !player) return std::nullopt;
  return Planning{navigation, player, player->GetNode().Position()};
}

// Is there a free crown the player can walk to without passing a closed door?
bool CrownInReach(Engine& engine, const Planning& planning) {
  for (FinishStand* stand : engine.FindAll<FinishStand>()) {
    if (stand->CrownIsFree() && WalkTo(*planning.navigation, planning.from, stand->GetNode().Position())) return true;
  }
  return false;
}

// A door's closing trigger lies within this far beyond it, into the room it leads to; the player
// is through once this far past it, and still passing it while this near.
constexpr float kBeyondDoor = 3;
constexpr float kThroughDoor = 2.2f;
constexpr float kPassingReach = 4;
constexpr float kBeforeDoor = 1.5f;

}  // namespace

std::optional<Goal> KeyGoal::Next(Engine& engine) {
  std::optional<Planning> planning = PlanningFor(engine);
  if (!planning || planning->player->HasKey || CrownInReach(engine, *planning)) return std::nullopt;
  std::optional<Goal> nearest;
  float nearestLength = std::numeric_limits<float>::infinity();
  for (Key* key : engine.FindAll<Key>()) {
    if (!StillThere(*key, tags::kKey)) continue;
    Vec3 at = key->GetNode().Position();
    std::optional<float> length = WalkTo(*planning->navigation, planning->from, at);
    if (!length || *length >= nearestLength) continue;
    nearestLength = *length;
    nearest = Goal{at, "key"};
  }
  return nearest;
}

std::optional<Goal> DoorGoal::Next(Engine& engine) {
  std::optional<Planning> planning = PlanningFor(engine);
  if (!planning) return std::nullopt;
  if (Door* door = _passing.Get()) {
    Node& node = door->GetNode();
    bool stillInIt = glm::dot(planning->from - node.Position(), node.Forward()) < kThroughDoor &&
                     glm::distance(planning->from, node.Position()) < kPassingReach;
    if (stillInIt) return Goal{node.Position() + node.Forward() * kBeyondDoor, "through a door", true};
    _passing = nullptr;
  }
  if (!planning->player->HasKey || CrownInReach(engine, *planning)) return std::nullopt;
  Door* nearest = nullptr;
  float nearestLength = std::numeric_limits<float>::infinity();
  for (Door* door : engine.FindAll<Door>()) {
    Node& node = door->GetNode();
    Vec3 forward = node.Forward();
    // A door out of the player's room has the player behind it and its front within reach.
    if (glm::dot(planning->from - node.Position(), forward) >= 0) continue;
    std::optional<float> length =
        WalkTo(*planning->navigation, planning->from, node.Position() - forward * kBeforeDoor);
    if (!length || *length >= nearestLength) continue;
    nearestLength = *length;
    nearest = door;
  }
  if (!nearest) return std::nullopt;
  _passing = nearest;
  Node& node = nearest->GetNode();
  return Goal{node.Position() + node.Forward() * kBeyondDoor, "through a door"};
}

std::optional<Goal> MonsterWeaponGoal::Next(Engine& engine) {
  std::optional<Planning> planning = PlanningFor(engine);
  if (!planning || MonstersHuntingThePlayer(planning->from, kWeaponWatchDistance).empty()) return std::nullopt;
  std::optional<Goal> nearest;
  float nearestLength = kWeaponReach;
  for (Trap* trap : engine.FindAll<Trap>()) {
    if (!KnocksMonstersDown(*trap) || !StillThere(*trap, tags::kTrap)) continue;
    Vec3 at = trap->GetNode().Position();
    std::optional<float> length = WalkTo(*planning->navigation, planning->from, at);
    if (!length || *length > nearestLength) continue;
    nearestLength = *length;
    nearest = Goal{at, "bomb or rocket"};
  }
  return nearest;
}

std::optional<Goal> CrownGoal::Next(Engine& engine) {
  for (FinishStand* stand : engine.FindAll<FinishStand>()) {
    if (!stand->CrownIsFree()) continue;
    return Goal{stand->GetNode().Position(), "crown"};
  }
  return std::nullopt;
}

std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources() {
  std::vector<std::unique_ptr<GoalSource>> sources;
  sources.push_back(std::make_unique<TutorialArrowGoal>());
  sources.push_back(std::make_unique<MonsterWeaponGoal>());
  sources.push_back(std::make_unique<KeyGoal>());
  sources.push_back(std::make_unique<DoorGoal>());
  sources.push_back(std::make_unique<CrownGoal>());
  return sources;
}

}  // namespace tc
