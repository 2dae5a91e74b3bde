#include "autoplay/goals.h"

#include "autoplay/monster_sense.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/collider.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/flow/tags.h"
#include "game/world/finish_stand.h"
#include "game/world/trap.h"
#include "game/world/tutorial_arrow.h"

namespace tc {

namespace {

// A stronger rival this near is kept away from; a weaker one this near is gone for.
constexpr float kThreatDistance = 4.5f;
constexpr float kHuntDistance = 4;
// A weaker rival carrying a key is worth a longer way: the key opens the next door.
constexpr float kKeyHuntDistance = 10;
constexpr float kFleeStep = 4;

// The nearest live rival within `range` of the player that `wanted` accepts. Only rivals in the
// player's room count: one behind a closed door can neither be reached nor reach.
template <class Wanted>
Enemy* NearestRival(float range, Wanted wanted) {
  EnemyController* director = EnemyController::Instance.Get();
  Player* player = Player::Instance.Get();
  if (!director || !player || !player->IsAlive) return nullptr;
  Vec3 at = player->GetNode().Position();
  Enemy* nearest = nullptr;
  float nearestDistance = range;
  for (const Ref<Enemy>& rival : director->Enemies) {
    if (!rival || !rival->IsAlive || rival->CurrentRoomNumber != player->RoomNumber) continue;
    if (!wanted(*rival, *player)) continue;
    float distance = glm::distance(rival->GetNode().Position(), at);
    if (distance >= nearestDistance) continue;
    nearest = rival.Get();
    nearestDistance = distance;
  }
  return nearest;
}

}  // namespace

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

std::optional<Goal> StrongerRivalAvoidance::Next(Engine& engine) {
  (void)engine;
  Enemy* threat = NearestRival(kThreatDistance,
                               [](const Enemy& rival, const Player& player) { return rival.Level() > player.Level(); });
  if (!threat) return std::nullopt;
  Vec3 at = Player::Instance->GetNode().Position();
  Vec3 away = at - threat->GetNode().Position();
  away.y = 0;
  float length = glm::length(away);
  Vec3 direction = length > 1e-4f ? away / length : Vec3(1, 0, 0);
  return Goal{at + direction * kFleeStep, "away from a stronger rival"};
}

std::optional<Goal> WeakerRivalGoal::Next(Engine& engine) {
  (void)engine;
  // A pushed rival is out of reach for a second; chasing it only wastes the time.
  auto beatable = [](const Enemy& rival, const Player& player) {
    return rival.Level() <= player.Level() && !rival.IsPushed();
  };
  Enemy* prey = NearestRival(kKeyHuntDistance, [&](const Enemy& rival, const Player& player) {
    return beatable(rival, player) && rival.HasKey && !player.HasKey;
  });
  if (!prey) prey = NearestRival(kHuntDistance, beatable);
  if (!prey) return std::nullopt;
  return Goal{prey->GetNode().Position(), "weaker rival"};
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
  sources.push_back(std::make_unique<StrongerRivalAvoidance>());
  sources.push_back(std::make_unique<WeakerRivalGoal>());
  sources.push_back(std::make_unique<KeysAndDoorsGoal>());
  sources.push_back(std::make_unique<CrownGoal>());
  return sources;
}

}  // namespace tc
