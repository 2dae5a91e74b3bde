#include "autoplay/goals.h"

#include "autoplay/monster_sense.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/flow/tags.h"
#include "game/world/finish_stand.h"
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

// Its collect collider keeps the "Trap" tag until someone uses it.
bool StillUnused(const Trap& trap) {
  for (Collider* collider : trap.GetGameObject().GetComponentsInChildren<Collider>()) {
    if (collider->GetGameObject().CompareTag(tags::kTrap)) return true;
  }
  return false;
}

// How far the player walks to `to` over the mesh; none when a wall or a closed door is in the way.
std::optional<float> WalkLength(NavWorld& navigation, Vec3 from, Vec3 to) {
  std::vector<Vec3> corners;
  if (!navigation.FindPath(from, to, corners)) return std::nullopt;
  float length = 0;
  for (Vec3 corner : corners) {
    length += glm::distance(from, corner);
    from = corner;
  }
  return length;
}

}  // namespace

std::optional<Goal> MonsterWeaponGoal::Next(Engine& engine) {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  Player* player = Player::Instance.Get();
  if (!navigation || !navigation->HasMesh() || !player) return std::nullopt;
  Vec3 from = player->GetNode().Position();
  if (MonstersHuntingThePlayer(from, kWeaponWatchDistance).empty()) return std::nullopt;
  std::optional<Goal> nearest;
  float nearestLength = kWeaponReach;
  for (Trap* trap : engine.FindAll<Trap>()) {
    if (!KnocksMonstersDown(*trap) || !StillUnused(*trap)) continue;
    Vec3 at = trap->GetNode().Position();
    std::optional<float> length = WalkLength(*navigation, from, at);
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
  sources.push_back(std::make_unique<KeysAndDoorsGoal>());
  sources.push_back(std::make_unique<CrownGoal>());
  return sources;
}

}  // namespace tc
