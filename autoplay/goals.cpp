#include "autoplay/goals.h"

#include <limits>

#include "autoplay/ground_distance.h"
#include "autoplay/monster_sense.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/world/archer_post.h"
#include "game/world/booster.h"
#include "game/world/finish_stand.h"
#include "game/world/trap.h"
#include "game/world/tutorial_arrow.h"
#include "game/world/upgrade_tool.h"

namespace tc {

namespace {

// A stronger rival this near is kept away from.
constexpr float kThreatDistance = 4.5f;
constexpr float kFleeStep = 4;

// A pickup is worth this much of a detour from the way to the crown, in world units.
constexpr float kCheapDetour = 8;
// Without a crown to head for, pickups this near are worth the walk.
constexpr float kCheapReach = 12;
// An arrow coming down nearer than this is run from, this far.
constexpr float kDodgeDistance = 2.5f;
constexpr float kDodgeRun = 4;

std::optional<Vec3> FreeCrown(Engine& engine) {
  for (FinishStand* stand : engine.EachActive<FinishStand>()) {
    if (stand->CrownIsFree()) return stand->GetNode().Position();
  }
  return std::nullopt;
}

// What going to `at` on the way costs beyond the way itself.
float Detour(Engine& engine, Vec3 from, Vec3 at) {
  std::optional<Vec3> crown = FreeCrown(engine);
  if (!crown) return GroundDistance(from, at) * (kCheapDetour / kCheapReach);
  return GroundDistance(from, at) + GroundDistance(at, *crown) - GroundDistance(from, *crown);
}

// The nearest live rival within `range` of the player that `wanted` accepts. Only rivals the
// player can walk to count: one behind a closed door can neither be reached nor reach. (A rival
// that slipped through a door another opened still counts its room as the one it left.)
template <class Wanted>
Enemy* NearestRival(Engine& engine, float range, Wanted wanted) {
  EnemyController* director = EnemyController::Instance.Get();
  Player* player = Player::Instance.Get();
  if (!director || !player || !player->IsAlive) return nullptr;
  Vec3 at = player->GetNode().Position();
  Enemy* nearest = nullptr;
  float nearestDistance = range;
  for (const Ref<Enemy>& rival : director->Enemies) {
    if (!rival || !rival->IsAlive || !wanted(*rival, *player)) continue;
    Vec3 rivalAt = rival->GetNode().Position();
    float distance = glm::distance(rivalAt, at);
    if (distance >= nearestDistance || !Reachable(engine, at, rivalAt)) continue;
    nearest = rival.Get();
    nearestDistance = distance;
  }
  return nearest;
}

// Keeps the cheapest of the offered places the player can reach.
class CheapestPlace {
 public:
  CheapestPlace(Engine& engine, Vec3 from) : _engine(engine), _from(from) {}
  void Offer(Vec3 at) {
    float detour = Detour(_engine, _from, at);
    if (detour > kCheapDetour || detour >= _bestDetour || !Reachable(_engine, _from, at)) return;
    _bestDetour = detour;
    _best = at;
  }
  std::optional<Vec3> Best() const { return _best; }

 private:
  Engine& _engine;
  Vec3 _from;
  float _bestDetour = std::numeric_limits<float>::infinity();
  std::optional<Vec3> _best;
};

bool AnyoneWithin(Engine& engine, Vec3 at, float radius) {
  for (Enemy* rival : engine.EachActive<Enemy>()) {
    if (rival->IsAlive && GroundDistance(rival->GetNode().Position(), at) <= radius) return true;
  }
  for (Monster* monster : engine.EachActive<Monster>()) {
    if (GroundDistance(monster->GetNode().Position(), at) <= radius) return true;
  }
  return false;
}

bool CostsLevels(const Trap& trap) { return trap.Type() == TrapTypes::Frost || trap.Type() == TrapTypes::Light; }

// Rivals move on while the player walks to a trap: one this much beyond its blast may be in it by then.
constexpr float kBlastMargin = 3;

// Could setting `trap` off kill a rival carrying a key the player needs, while the race goes on?
// The key goes with a rival that dies, and a room without its key shuts the player in.
bool KillsAKeyCarrier(Engine& engine, const Trap& trap) {
  Player* player = Player::Instance.Get();
  if (!CostsLevels(trap) || !player || player->HasKey) return false;
  Vec3 at = trap.GetNode().Position();
  auto dies = [&](const Enemy& rival) {
    return GroundDistance(rival.GetNode().Position(), at) <= static_cast<float>(trap.Radius()) + kBlastMargin &&
           rival.Level() <= trap.Damage();
  };
  bool killsACarrier = false;
  bool someoneSurvives = false;
  for (Enemy* rival : engine.EachActive<Enemy>()) {
    if (!rival->IsAlive) continue;
    killsACarrier = killsACarrier || (rival->CarriesKey() && dies(*rival));
    someoneSurvives = someoneSurvives || !dies(*rival);
  }
  // With every rival out of the race the level is won, key or no key.
  return killsACarrier && someoneSurvives;
}

// Is a rival that could use `trap` nearer to it than the player? It gets there first.
bool RivalNearerTo(Engine& engine, const Trap& trap, Vec3 player) {
  Vec3 at = trap.GetNode().Position();
  float playerDistance = GroundDistance(player, at);
  for (Enemy* rival : engine.EachActive<Enemy>()) {
    if (rival->IsAlive && !rival->IsPushed() && GroundDistance(rival->GetNode().Position(), at) < playerDistance)
      return true;
  }
  return false;
}

}  // namespace

bool Reachable(Engine& engine, Vec3 from, Vec3 at) {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  if (!navigation || !navigation->HasMesh()) return true;
  return navigation->PathReaches(from, at);
}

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

// How far the player walks to `to` over the mesh; none when a wall or a closed door is in the way.
std::optional<float> WalkLength(NavWorld& navigation, Vec3 from, Vec3 to) {
  // Kept between calls: walks are measured to every weapon every frame.
  thread_local std::vector<Vec3> corners;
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
  if (!AnyMonsterHuntsThePlayer(from, kWeaponWatchDistance)) return std::nullopt;
  std::optional<Goal> nearest;
  float nearestLength = kWeaponReach;
  for (Trap* trap : engine.EachActive<Trap>()) {
    if (!KnocksMonstersDown(*trap) || !trap->CollectPoint() || !_sight.Knows(*trap)) continue;
    Vec3 at = trap->GetNode().Position();
    std::optional<float> length = WalkLength(*navigation, from, at);
    if (!length || *length > nearestLength) continue;
    nearestLength = *length;
    nearest = Goal{at, "bomb or rocket"};
  }
  return nearest;
}

std::optional<Goal> StrongerRivalAvoidance::Next(Engine& engine) {
  Enemy* threat = NearestRival(engine, kThreatDistance,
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
  // A rival pushed is back on its way a moment later, having lost nothing but its key: one
  // without a key the player needs would only keep the player from the keys and the crown.
  Enemy* prey =
      NearestRival(engine, std::numeric_limits<float>::infinity(), [this](const Enemy& rival, const Player& player) {
        return rival.Level() <= player.Level() && !rival.IsPushed() && rival.CarriesKey() && !player.HasKey &&
               _sight.InView(rival.GetNode().Position());
      });
  if (!prey) return std::nullopt;
  return Goal{prey->GetNode().Position(), "weaker rival with a key"};
}

std::optional<Goal> ArrowDodgeGoal::Next(Engine& engine) {
  Vec3 player = Player::Instance->GetNode().Position();
  for (ArcherPost* post : engine.EachActive<ArcherPost>()) {
    std::optional<Vec3> aim = post->AimPoint();
    if (!aim || GroundDistance(*aim, player) > kDodgeDistance) continue;
    Vec2 away(player.x - aim->x, player.z - aim->z);
    // Standing right on the spot: any way out will do, so sideways to the post.
    if (glm::length(away) < 1e-3f) {
      Vec3 fromPost = player - post->GetNode().Position();
      away = Vec2(fromPost.z, -fromPost.x);
    }
    if (glm::length(away) < 1e-3f) away = Vec2(1, 0);
    away = glm::normalize(away) * kDodgeRun;
    return Goal{player + Vec3(away.x, 0, away.y), "away from an arrow"};
  }
  return std::nullopt;
}

std::optional<Goal> TrapGoal::Next(Engine& engine) {
  Vec3 player = Player::Instance->GetNode().Position();
  CheapestPlace cheapest(engine, player);
  for (Trap* trap : engine.EachActive<Trap>()) {
    Node* collect = trap->CollectPoint();
    if (!collect || !_sight.Knows(*trap) || KillsAKeyCarrier(engine, *trap) || RivalNearerTo(engine, *trap, player))
      continue;
    Vec3 at = trap->GetNode().Position();
    // A rocket flies to its target wherever it is; the others catch only who stands near.
    float reach =
        trap->Type() == TrapTypes::Rocket ? std::numeric_limits<float>::infinity() : static_cast<float>(trap->Radius());
    if (AnyoneWithin(engine, at, reach)) cheapest.Offer(collect->Position());
  }
  if (auto best = cheapest.Best()) return Goal{*best, "trap"};
  return std::nullopt;
}

std::optional<Goal> PickupGoal::Next(Engine& engine) {
  Vec3 player = Player::Instance->GetNode().Position();
  CheapestPlace cheapest(engine, player);
  for (Booster* booster : engine.EachActive<Booster>()) {
    Node* collect = booster->CollectPoint();
    if (collect && _sight.Knows(*booster)) cheapest.Offer(collect->Position());
  }
  for (UpgradeTool* upgrade : engine.EachActive<UpgradeTool>()) {
    if (upgrade->IsAlive) cheapest.Offer(upgrade->GetNode().Position());
  }
  if (auto best = cheapest.Best()) return Goal{*best, "pickup"};
  return std::nullopt;
}

std::optional<Goal> CrownGoal::Next(Engine& engine) {
  if (std::optional<Vec3> crown = FreeCrown(engine)) return Goal{*crown, "crown"};
  return std::nullopt;
}

std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources(Sight& sight, Slips& slips) {
  std::vector<std::unique_ptr<GoalSource>> sources;
  sources.push_back(std::make_unique<TutorialArrowGoal>());
  sources.push_back(std::make_unique<ArrowDodgeGoal>());
  sources.push_back(std::make_unique<MonsterWeaponGoal>(sight));
  sources.push_back(std::make_unique<StrongerRivalAvoidance>());
  sources.push_back(std::make_unique<TrapGoal>(sight));
  sources.push_back(std::make_unique<WeakerRivalGoal>(sight));
  sources.push_back(std::make_unique<PickupGoal>(sight));
  sources.push_back(std::make_unique<KeysAndDoorsGoal>(sight, slips));
  sources.push_back(std::make_unique<CrownGoal>());
  return sources;
}

}  // namespace tc
