#include "game/actors/enemy.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/actors/character_parts.h"
#include "game/actors/downfall.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/actors/player_level.h"
#include "game/audio/sound_manager.h"
#include "game/core/animator_parameters.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: a rival with the crown loses the level
#include "game/tween/vexa_library.h"
#include "game/world/booster.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"
#include "game/world/runtime_circle_clipper.h"
#include "game/world/trap.h"

namespace tc {

namespace params = animator_parameters;

namespace {

// Digging counts as going on for this long after the last ground piece, and not in the first second.
constexpr double kDigSpell = 0.5;
constexpr double kDigQuietStart = 1.0;
constexpr float kKeyRunSpeedKoef = 1.5f;
constexpr float kArrivedRetargetDelay = 0.3f;
constexpr float kLostTargetRetryDelay = 1.0f;
// Off the mesh the bot is dragged straight at its point, this share of the way per step.
constexpr float kOffMeshStepShare = 0.05f;
constexpr float kArrowHideTime = 0.3f;
constexpr float kArrowDeactivateDelay = 0.4f;

constexpr CharacterTuning kRivalTuning{
    .pushDistance = 2.1f, .pushTime = 0.3f, .pushSwellTime = 0.15f, .cutSpeedPerToolLevel = 0.1f};

float SquaredDistance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

}  // namespace

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
  t.Field("_startLevel", &Enemy::_startLevel)
      .Field("_agent", &Enemy::_agent)
      .Field("_model", &Enemy::_model)
      .Field("_animator", &Enemy::_animator)
      .Field("_keyParent", &Enemy::_keyParent)
      .Field("_crownHeadPoint", &Enemy::_crownHeadPoint)
      .Field("_lifeCollider", &Enemy::_lifeCollider)
      .Field("_attackTriggerCollider", &Enemy::_attackTriggerCollider)
      .Field("_levelInfo", &Enemy::_levelInfo)
      .Field("_clipper", &Enemy::_clipper)
      .Field("_tools", &Enemy::_tools)
      .Field("_toolsAnimators", &Enemy::_toolsAnimators)
      .Field("_toolsFx", &Enemy::_toolsFx)
      .Field("_skinMesh", &Enemy::_skinMesh)
      .Field("_skinMaterials", &Enemy::_skinMaterials)
      .Field("_tutorialArrow", &Enemy::_tutorialArrow)
      .Field("MoveSpeedKoef", &Enemy::MoveSpeedKoef)
      .Field("SlowMoveKoef", &Enemy::SlowMoveKoef)
      .Field("CurrentRoomNumber", &Enemy::_room)
      .Field("Type", &Enemy::Type)
      .Field("_closeDistance", &Enemy::_closeDistance)
      .Field("_updateTargetTime", &Enemy::_updateTargetTime)
      .Field("_pushedDelay", &Enemy::_pushedDelay);
  t.Method("ShowTutorialArrow", &Enemy::ShowTutorialArrow)
      .Method("HideTutorialArrow", &Enemy::HideTutorialArrow)
      .Method("StopFight", &Enemy::StopFight)
      .Method("ShowUpgradeFX", &Enemy::ShowUpgradeFX);
}

// Start-up and the per-frame digging state.

Enemy::Enemy() : Character(kRivalTuning) {}

void Enemy::Start() {
  State = States::Idle;
  Character::Start();
  SetLevel(_startLevel);
  IsAlive = true;
  MoveSpeedKoef = 1;
  if (_agent) _defaultNavSpeed = _agent->Speed();
  if (GameObject* tool = CurrentTool()) tool->SetActive(true);
  SetCurrentToolAnimatorEnabled(false);
  WarnOfScene(*this, DirectorProblem(static_cast<bool>(EnemyController::Instance)));
}

std::string Enemy::CheckScene(const SceneContents& scene) const {
  return DirectorProblem(scene.Has<EnemyController>());
}

std::string Enemy::DirectorProblem(bool hasDirector) {
  return hasDirector ? std::string() : "the scene has no EnemyController, so it will stand still";
}

void Enemy::Update() {
  if (!IsAlive) return;
  bool digging = CutWithin(kDigSpell) && GetEngine().GetTime().time > kDigQuietStart;
  if (digging) {
    if (!AnimatorBool(params::kHit)) {
      if (ParticleSystem* fx = CurrentToolFx()) fx->Play();
    }
    if (GameObject* tool = CurrentTool()) tool->SetActive(true);
    SetAnimatorBool(params::kPush, true);
    return;
  }
  MoveSpeedKoef = 1;
  SetAgentSpeed(_moveKeySpeedKoef * _defaultNavSpeed);
  SetAnimatorBool(params::kHit, false);
  // A fight animation holds the tool out until it ends.
  if (AnimatorBool(params::kFightHit)) return;
  if (GameObject* tool = CurrentTool()) tool->SetActive(false);
  SetAnimatorBool(params::kPush, false);
}

// Contacts.

void Enemy::CutGround(GameObject& piece) {
  StartCutting();
  SetAgentSpeed(_moveKeySpeedKoef * MoveSpeedKoef * _defaultNavSpeed);
  piece.SetActive(false);
  // Heard when near the player the camera follows, as the player's own digging is.
  if (SoundManager::Instance) SoundManager::Instance->GroundCutAt(GetNode().Position());
}

void Enemy::CollectKey(GameObject& collider) {
  _moveKeySpeedKoef = 1;
  TakeKey(collider);
}

void Enemy::PassDoor(GameObject& collider) {
  Door* door = collider.GetComponentInParent<Door>();
  if (!door) return;
  HandInKeyAt(*door);
  // Through a door someone else opened the rival is in the next room all the same.
  if (door->LeadsToRoom() > Room()) EnterRoom(door->LeadsToRoom());
}

void Enemy::OnEnteredRoom() { SetRandomPointTarget(); }

void Enemy::TakeCrown(GameObject& collider) {
  if (!CarryCrown(collider)) return;
  // Up to the level controller: a rival with the crown loses the level for the player.
  if (!GameController::Instance) return;
  GameController::Instance->SetEndReason("a rival took the crown", &GetGameObject());
  GameController::Instance->GameOver();
}

// Targets and the re-targeting cycle.

void Enemy::StartGame() {
  SetTarget();
  SetCurrentToolAnimatorEnabled(true);
  SetAnimatorBool(params::kPush, true);
}

void Enemy::SetTarget() {
  if (!CanAct()) return;
  EnemyController* director = EnemyController::Instance.Get();
  Node* point = nullptr;
  if (director) point = HasKey ? director->GetDoorPoint(Room()) : director->GetTargetPoint(Room());
  GoTo(point, &Enemy::SetTarget, "SetTarget");
}

void Enemy::SetRandomPointTarget() {
  if (!IsAlive) return;
  EnemyController* director = EnemyController::Instance.Get();
  GoTo(director ? director->GetTargetPoint(Room()) : nullptr, &Enemy::SetRandomPointTarget, "SetRandomPointTarget");
}

void Enemy::RunToKey() {
  if (!IsAlive) return;
  if (HasKey) {
    SetTarget();
    return;
  }
  _moveKeySpeedKoef = kKeyRunSpeedKoef;
  EnemyController* director = EnemyController::Instance.Get();
  Key* key = director ? director->GetKeyTarget(GetNode().Position()) : nullptr;
  GoTo(key ? &key->GetNode() : nullptr, &Enemy::SetTarget, "SetTarget");
}

void Enemy::GoTo(Node* point, void (Enemy::*retry)(), std::string_view retryName) {
  _currentNavigationTarget = point;
  if (point && AgentOnMesh()) {
    SetAnimatorBool(params::kWalk, true);
    _agent->SetDestination(point->Position());
    Invoke(&Enemy::UpdatePositionToTarget, "UpdatePositionToTarget", _updateTargetTime);
    return;
  }
  Invoke(retry, retryName, _updateTargetTime);
}

void Enemy::UpdatePositionToTarget() {
  // Up to the level controller: rivals go on only while the level is played.
  bool levelRunning = GameController::Instance && GameController::Instance->IsGame;
  if (!levelRunning || !IsAlive) return;
  Node* target = _currentNavigationTarget.Get();
  if (!target) {
    GetEngine().Log().Log("_currentNavigationTarget null");
    Invoke(&Enemy::SetTarget, "SetTarget", kLostTargetRetryDelay);
    return;
  }
  Vec3 position = GetNode().Position();
  if (SquaredDistance(position, target->Position()) < _closeDistance) {
    Invoke(&Enemy::SetTarget, "SetTarget", kArrivedRetargetDelay);
    return;
  }
  if (AgentOnMesh()) {
    _agent->SetDestination(target->Position());
  } else {
    Vec3 step = position + (target->Position() - position) * kOffMeshStepShare;
    StartRoutine(VexaLibrary::LinearMovementWithDelay(&GetNode(), step, _updateTargetTime, 0));
  }
  Invoke(&Enemy::UpdatePositionToTarget, "UpdatePositionToTarget", _updateTargetTime);
}

// Arrow and skin.

void Enemy::ShowTutorialArrow() {
  if (_tutorialArrow) _tutorialArrow->SetActive(true);
}

void Enemy::HideTutorialArrow() {
  if (!_tutorialArrow) return;
  StartRoutine(VexaLibrary::PopScaleToZero(&_tutorialArrow->GetNode(), kArrowHideTime));
  StartRoutine(VexaLibrary::Deactivate(_tutorialArrow, kArrowDeactivateDelay));
}

void Enemy::SetSkin(std::int32_t n) {
  if (n < 0 || _skinMaterials.empty() || !_skinMesh) return;
  _skinMesh->SetSharedMaterial(_skinMaterials[static_cast<size_t>(n) % _skinMaterials.size()]);
}

// Fights, damage, push and death.

void Enemy::FightWithEnemy(Enemy* e) {
  if (!CanAct() || !e || !e->CanAct()) return;
  if (e->Level() < _level) {
    GetEngine().Log().Log("Враг толкнул врага " + std::to_string(e->Level()) + " уровня");
    PushAway(*e);
  } else if (_level < e->Level()) {
    // The stronger one resolves it: it pushes this bot and takes its key.
    e->FightWithEnemy(this);
  }
  SetAnimatorBool(params::kFightHit, false);
}

void Enemy::FightWithPlayer() {
  Player* player = Player::Instance.Get();
  if (!CanAct() || !player || !player->CanAct()) return;
  if (player->Level() < _level) {
    GetEngine().Log().Log("Враг толкнул игрока");
    PushAway(*player);
  } else {
    // Ties go to the player.
    player->FightWithEnemy(this);
  }
  SetAnimatorBool(params::kFightHit, false);
}

void Enemy::OnPushed(const GameObject* by) {
  (void)by;
  SetAgentEnabled(false);
  SetCurrentToolAnimatorEnabled(false);
}

void Enemy::DisablePushedCondition() {
  SetAnimatorBool(params::kDamage, false);
  SetAnimatorBool(params::kHit, false);
  SetAnimatorBool(params::kFightHit, false);
  SetAgentEnabled(true);
  SetCurrentToolAnimatorEnabled(true);
  _isPushed = false;
}

void Enemy::Death(Vec3 deathPos) {
  (void)deathPos;
  if (!IsAlive) return;
  IsAlive = false;
  if (_levelInfo) _levelInfo->HideLevel();
  FallDown();
  if (ParticleSystem* fx = CurrentToolFx()) fx->Stop();
  if (_lifeCollider) _lifeCollider->SetEnabled(false);
  if (_attackTriggerCollider) _attackTriggerCollider->SetEnabled(false);
  SetAgentEnabled(false);
  SetCurrentToolAnimatorEnabled(false);
  HideTutorialArrow();
  // Only traps and arrows take levels away, so only they kill a rival.
  TraceEvent(*this, "death", {{"who", TraceName(GetGameObject())}, {"cause", _damageCause}});
  // The dead carry nothing: a key in hand falls where the body lies, for anyone to take.
  DropKey();
  if (EnemyController::Instance) EnemyController::Instance->EnemyDeath(*this);
}

// Parts.

void Enemy::SetAgentEnabled(bool enabled) {
  if (_agent) _agent->SetEnabled(enabled);
}

bool Enemy::AgentOnMesh() const { return _agent && _agent->Enabled() && _agent->IsOnNavMesh(); }

void Enemy::SetAgentSpeed(float speed) {
  // Written every frame; the crowd hears of it only when it changes.
  if (_agent && _agent->Speed() != speed) _agent->SetSpeed(speed);
}

TC_REGISTER_COMPONENT(Enemy);

}  // namespace tc
