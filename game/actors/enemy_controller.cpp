#include "game/actors/enemy_controller.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/actors/way_on.h"
#include "game/flow/game_controller.h"  // calls up: the last rival out wins, a player shut in loses
#include "game/ui/game_ui.h"            // calls up: the progress bar counts the rivals out
#include "game/world/booster.h"
#include "game/world/key_door.h"
#include "game/world/trap.h"
#include "game/world/upgrade_tool.h"

namespace tc {

namespace {

constexpr size_t kListRoom = 20;

template <class T>
std::vector<Ref<T>> EveryActive(const Engine& engine) {
  std::vector<Ref<T>> list;
  list.reserve(kListRoom);
  for (T* item : engine.FindAll<T>()) list.emplace_back(*item);
  return list;
}

float SquaredDistance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

// The nearest item to `p`, in list order; ties go to the earlier item. Used items count too.
template <class T>
T* Nearest(const std::vector<Ref<T>>& list, Vec3 p) {
  T* best = nullptr;
  float bestDistance = 0;
  for (const Ref<T>& item : list) {
    if (!item) continue;
    float distance = SquaredDistance(item->GetNode().Position(), p);
    if (best && distance >= bestDistance) continue;
    best = item.Get();
    bestDistance = distance;
  }
  return best;
}

const std::vector<Ref<Node>> kNoPoints;

using RoomPoints = std::array<const std::vector<Ref<Node>>*, 4>;

// Room n's entry of the four, counted from 1; none for any other room.
const std::vector<Ref<Node>>* RoomEntry(const RoomPoints& rooms, std::int32_t n) {
  return n >= 1 && n <= 4 ? rooms[static_cast<size_t>(n - 1)] : nullptr;
}

}  // namespace

void EnemyController::Reflect(TypeBuilder<EnemyController>& t) {
  t.Field("FirstRoomTargets", &EnemyController::FirstRoomTargets)
      .Field("FirstDoors", &EnemyController::FirstDoors)
      .Field("SecondRoomTargets", &EnemyController::SecondRoomTargets)
      .Field("SecondDoors", &EnemyController::SecondDoors)
      .Field("ThirdRoomTargets", &EnemyController::ThirdRoomTargets)
      .Field("ThirdDoors", &EnemyController::ThirdDoors)
      .Field("FourthRoomTargets", &EnemyController::FourthRoomTargets)
      .Field("FourthDoors", &EnemyController::FourthDoors);
  t.Method("StartGame", &EnemyController::StartGame);
}

void EnemyController::Awake() {
  Instance.Register(*this);
  const Engine& engine = GetEngine();
  Enemies = EveryActive<Enemy>(engine);
  Traps = EveryActive<Trap>(engine);
  Boosters = EveryActive<Booster>(engine);
  Tools = EveryActive<UpgradeTool>(engine);
  Keys = EveryActive<Key>(engine);
  totalEnemyCount = static_cast<float>(Enemies.size());
  // Each rival its own colour, so they are told apart from the player and from each other.
  for (size_t i = 0; i < Enemies.size(); ++i) Enemies[i]->SetSkin(static_cast<std::int32_t>(i));
}

void EnemyController::StartGame() {
  // Up to the level controller: a level may keep its rivals standing.
  if (GameController::Instance && !GameController::Instance->EnemiesIsMoving) return;
  for (const Ref<Enemy>& enemy : std::vector<Ref<Enemy>>(Enemies)) {
    if (enemy) enemy->StartGame();
  }
}

Node* EnemyController::GetTargetPoint(std::int32_t n) { return RandomPointOf(TargetsOf(n)); }

Node* EnemyController::GetDoorPoint(std::int32_t n) { return RandomPointOf(DoorsOf(n)); }

Node* EnemyController::RandomPointOf(const std::vector<Ref<Node>>* points) {
  if (!points || points->empty()) return nullptr;
  std::int32_t index = GetEngine().GetRandom().Range(0, static_cast<std::int32_t>(points->size()));
  return (*points)[static_cast<size_t>(index)].Get();
}

const std::vector<Ref<Node>>* EnemyController::TargetsOf(std::int32_t n) const {
  return RoomEntry({&FirstRoomTargets, &SecondRoomTargets, &ThirdRoomTargets, &FourthRoomTargets}, n);
}

const std::vector<Ref<Node>>* EnemyController::DoorsOf(std::int32_t n) const {
  return RoomEntry({&FirstDoors, &SecondDoors, &ThirdDoors, &FourthDoors}, n);
}

const std::vector<Ref<Node>>& EnemyController::RoomDoors(std::int32_t n) const {
  const std::vector<Ref<Node>>* points = DoorsOf(n);
  return points ? *points : kNoPoints;
}

Key* EnemyController::GetKeyTarget(Vec3 position) const { return Nearest(Keys, position); }

Trap* EnemyController::GetTrapTarget(Vec3 position) const { return Nearest(Traps, position); }

Booster* EnemyController::GetBoosterTarget(Vec3 position) const { return Nearest(Boosters, position); }

UpgradeTool* EnemyController::GetToolTarget(Vec3 position) const { return Nearest(Tools, position); }

Enemy* EnemyController::GetAttackTarget(const Enemy& e) const {
  if (Enemies.empty()) return nullptr;
  Vec3 from = e.GetNode().Position();
  // Slot 0 is the answer unless a weaker rival strictly nearer is found; it is not tested itself.
  size_t best = 0;
  for (size_t i = 0; i < Enemies.size(); ++i) {
    const Enemy* other = Enemies[i].Get();
    if (!other || other == &e || other->Level() >= e.Level()) continue;
    const Enemy* chosen = Enemies[best].Get();
    if (!chosen ||
        SquaredDistance(other->GetNode().Position(), from) < SquaredDistance(chosen->GetNode().Position(), from)) {
      best = i;
    }
  }
  Enemy* chosen = Enemies[best].Get();
  if (!chosen) return nullptr;
  float toChosen = SquaredDistance(chosen->GetNode().Position(), from);
  Player* player = Player::Instance.Get();
  if (player && SquaredDistance(player->GetNode().Position(), from) < toChosen) {
    return e.Level() < player->Level() ? chosen : nullptr;
  }
  return chosen == &e ? nullptr : chosen;
}

bool EnemyController::CheckEnemyIsMinimum(const Enemy& e) const {
  return std::all_of(Enemies.begin(), Enemies.end(), [&](const Ref<Enemy>& other) {
    return !other || other.Get() == &e || other->Level() > e.Level();
  });
}

bool EnemyController::CheckEnemyIsMaximum(const Enemy& e) const {
  return std::all_of(Enemies.begin(), Enemies.end(), [&](const Ref<Enemy>& other) {
    return !other || other.Get() == &e || other->Level() < e.Level();
  });
}

void EnemyController::PlayerMoveToNextRoom() {
  for (const Ref<Enemy>& enemy : std::vector<Ref<Enemy>>(Enemies)) {
    if (enemy) enemy->RunToKey();
  }
}

void EnemyController::EnemyDeath(Enemy& e) {
  std::erase_if(Enemies, [&](const Ref<Enemy>& entry) { return entry.Get() == &e; });
  float left = static_cast<float>(Enemies.size());
  // The HUD's progress bar counts the rivals out of the race.
  if (GameUI::Instance && totalEnemyCount > 0) GameUI::Instance->UpdateProgressFiller(1 - left / totalEnemyCount);
  RaceChanged();
  // Up to the level controller: the last rival out of the race wins the level.
  if (!Enemies.empty() || !GameController::Instance) return;
  GameController::Instance->SetEndReason("every rival eliminated");
  GameController::Instance->Finish();
}

void EnemyController::RaceChanged(float settleTime) {
  double at = GetEngine().GetTime().time + settleTime;
  // One look, after the last change has settled.
  _wayOnLookAt = _wayOnLookDue ? std::max(_wayOnLookAt, at) : at;
  _wayOnLookDue = true;
}

void EnemyController::Update() {
  if (_wayOnLookDue && GetEngine().GetTime().time >= _wayOnLookAt) LookForThePlayersWayOn();
}

void EnemyController::LookForThePlayersWayOn() {
  _wayOnLookDue = false;
  // Up to the level controller: a player shut in without a key loses the level being played.
  GameController* level = GameController::Instance.Get();
  if (!level || !level->IsGame || level->IsDecided()) return;
  if (PlayerHasAWayOn(GetEngine(), *this)) return;
  level->SetEndReason("shut in without a key");
  level->GameOver();
}

TC_REGISTER_COMPONENT(EnemyController);

}  // namespace tc
