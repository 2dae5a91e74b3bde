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
#include "game/flow/game_controller.h"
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
constexpr float kDigSpeedPerToolLevel = 0.1f;
constexpr float kKeyRunSpeedKoef = 1.5f;
constexpr float kArrivedRetargetDelay = 0.3f;
constexpr float kLostTargetRetryDelay = 1.0f;
// Off the mesh the bot is dragged straight at its point, this share of the way per step.
constexpr float kOffMeshStepShare = 0.05f;
constexpr float kCrownEase = 0.5f;
constexpr float kCrownScale = 1.5f;
constexpr float kClipperPerLevel = 0.02f;
constexpr float kSizePerLevel = 0.02f;
constexpr float kLevelSwell = 1.1f;
constexpr float kToolGrowth = 0.1f;
constexpr float kPushDistance = 2.1f;
constexpr float kPushTime = 0.3f;
constexpr float kPushPulse = 1.1f;
constexpr float kArrowHideTime = 0.3f;
constexpr float kArrowDeactivateDelay = 0.4f;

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
      .Field("CurrentRoomNumber", &Enemy::CurrentRoomNumber)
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

void Enemy::Start() {
  State = States::Idle;
  if (_model) _defaultScale = _model->LocalScale();
  if (_clipper) _defaultClipperRadius = _clipper->radius;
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
  double now = GetEngine().GetTime().time;
  bool digging = now - _lastCutTime < kDigSpell && now > kDigQuietStart;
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

void Enemy::OnTriggerEnter(Collider& other) {
  if (!CanAct()) return;
  GameObject& touched = other.GetGameObject();
  // Every step tests the tag as it is by then.
  if (touched.CompareTag(tags::kTerrainHelpPart)) CutGround(touched);
  // A pushed character is knocked out of reach: the key it just lost is not taken straight back.
  if (touched.CompareTag(tags::kKey) && !HasKey && !_isPushed) CollectKey(touched);
  if (touched.CompareTag(tags::kTrap)) UseTrap(touched);
  if (touched.CompareTag(tags::kBooster)) UseBooster(touched);
  if (touched.CompareTag(tags::kCloseDoor)) PassDoor(touched);
  if (touched.CompareTag(tags::kCrown)) TakeCrown(touched);
}

void Enemy::CutGround(GameObject& piece) {
  _lastCutTime = GetEngine().GetTime().time;
  MoveSpeedKoef = SlowMoveKoef + static_cast<float>(_toolLevel) * kDigSpeedPerToolLevel;
  SetAgentSpeed(_moveKeySpeedKoef * MoveSpeedKoef * _defaultNavSpeed);
  piece.SetActive(false);
  // Heard when near the player the camera follows, as the player's own digging is.
  if (SoundManager::Instance) SoundManager::Instance->GroundCutAt(GetNode().Position());
}

void Enemy::CollectKey(GameObject& collider) {
  _moveKeySpeedKoef = 1;
  TakeKey(collider);
}

void Enemy::UseTrap(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Trap* trap = collider.GetComponentInParent<Trap>()) trap->UsingByEnemy(*this);
}

void Enemy::UseBooster(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Booster* booster = collider.GetComponentInParent<Booster>()) booster->UsingByEnemy(*this);
}

void Enemy::PassDoor(GameObject& collider) {
  Door* door = collider.GetComponentInParent<Door>();
  if (!door) return;
  // Only the door this rival opened has its key; through one someone else opened it keeps its own.
  if (door->IsOpenedBy(GetGameObject())) {
    door->CloseDoor(GetGameObject(), GetKeyTransform());
    KeyHandedIn();
  }
  // Through a door someone else opened: the rival is in the next room all the same, and must
  // wander that room's points, not make for the one it left.
  if (door->LeadsToRoom() > CurrentRoomNumber) {
    EnterRoom(door->LeadsToRoom());
    SetRandomPointTarget();
  }
}

void Enemy::EnterRoom(std::int32_t room) {
  CurrentRoomNumber = room;
  TraceEvent(*this, "room", {{"who", TraceName(GetGameObject())}, {"room", CurrentRoomNumber}});
}

void Enemy::TakeCrown(GameObject& collider) {
  FinishStand* stand = collider.GetComponentInParent<FinishStand>();
  Node* crown = stand ? stand->GetCrown() : nullptr;
  // Taken by someone else already?
  if (!crown) return;
  TraceEvent(*this, "crown", {{"who", TraceName(GetGameObject())}});
  CarryTo(*this, *crown, _crownHeadPoint.Get(), kCrownEase);
  StartRoutine(VexaLibrary::LocalScale(crown, Vec3(kCrownScale), kCrownEase));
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
  if (director)
    point = HasKey ? director->GetDoorPoint(CurrentRoomNumber) : director->GetTargetPoint(CurrentRoomNumber);
  GoTo(point, &Enemy::SetTarget, "SetTarget");
}

void Enemy::SetRandomPointTarget() {
  if (!IsAlive) return;
  EnemyController* director = EnemyController::Instance.Get();
  GoTo(director ? director->GetTargetPoint(CurrentRoomNumber) : nullptr, &Enemy::SetRandomPointTarget,
       "SetRandomPointTarget");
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

// Level, tool, arrow, skin.

void Enemy::SetLevel(std::int32_t value) {
  _level = value;
  if (_levelInfo) _levelInfo->UpdateLevel(value);
  if (_clipper) _clipper->radius = _defaultClipperRadius + static_cast<float>(value) * kClipperPerLevel;
  _scaleUpCoroutine.Stop();
  _scaleDownCoroutine.Stop();
  if (!_model) return;
  float k = 1 + kSizePerLevel * static_cast<float>(value - 1);
  _scaleUpCoroutine = StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, _defaultScale * k * kLevelSwell, 0.2f));
  _scaleDownCoroutine = StartRoutine(VexaLibrary::LocalScaleWithDelay(0.2f, _model, _defaultScale * k, 0.1f));
}

bool Enemy::CanAct() const { return IsAlive && !LevelIsDecided(); }

void Enemy::SetToolLevel(std::int32_t value) {
  _toolLevel = value;
  GameObject* tool = CurrentTool();
  if (!tool) return;
  Node& node = tool->GetNode();
  StartRoutine(VexaLibrary::LocalScale(&node, node.LocalScale() + Vec3(kToolGrowth), 0.3f));
}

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
    // Two touching tools start the same fight twice; the trace tells of the one that pushed.
    if (!e->IsPushed()) TraceFight(*this, GetGameObject(), _level, e->GetGameObject(), e->Level());
    WinKeyFrom(*e);
    e->GetPushed(GetNode().Position(), &GetGameObject());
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
    if (!player->IsPushed()) TraceFight(*this, GetGameObject(), _level, player->GetGameObject(), player->Level());
    WinKeyFrom(*player);
    player->GetPushed(GetNode().Position(), &GetGameObject());
  } else {
    // Ties go to the player.
    player->FightWithEnemy(this);
  }
  SetAnimatorBool(params::kFightHit, false);
}

void Enemy::GetPushed(Vec3 sourcePos, const GameObject* by) {
  // A push in progress is neither renewed nor extended.
  if (_isPushed || LevelIsDecided()) return;
  _isPushed = true;
  TraceEvent(*this, "pushed", {{"who", TraceName(GetGameObject())}, {"by", DownfallOfPush(by).by}});
  SetAgentEnabled(false);
  SetCurrentToolAnimatorEnabled(false);
  SetAnimatorBool(params::kDamage, true);
  Node& body = GetNode();
  StartRoutine(VexaLibrary::LinearMovementWithDelay(
      &body, KnockBackTarget(GetEngine(), body.Position(), sourcePos, kPushDistance), kPushTime, 0));
  // Ends at unit scale, not the level's size; the next level change restores that.
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, Vec3(kPushPulse), 0.15f));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0.15f, _model, Vec3(1), 0.15f));
  Invoke(&Enemy::DisablePushedCondition, "DisablePushedCondition", _pushedDelay);
}

void Enemy::DisablePushedCondition() {
  SetAnimatorBool(params::kDamage, false);
  SetAnimatorBool(params::kHit, false);
  SetAnimatorBool(params::kFightHit, false);
  SetAgentEnabled(true);
  SetCurrentToolAnimatorEnabled(true);
  _isPushed = false;
}

void Enemy::GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos) {
  // Every trap kind costs exactly `damage` levels.
  (void)damageType;
  LoseLevels(damage, damagePos, "trap");
}

void Enemy::GetShot(std::int32_t damage, Vec3 where) { LoseLevels(damage, where, "arrow"); }

void Enemy::LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause) {
  if (!CanAct()) return;
  _damageCause = cause;
  SetLevel(std::max(_level - damage, 0));
  if (_level == 0) Death(damagePos);
}

std::int32_t Enemy::Death(Vec3 deathPos) {
  (void)deathPos;
  if (!IsAlive) return 0;
  IsAlive = false;
  if (_levelInfo) _levelInfo->HideLevel();
  if (_animator) _animator->SetInteger(params::kDeath, GetEngine().GetRandom().Range(1, 3));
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
  return _level;
}

// Parts.

GameObject* Enemy::CurrentTool() const { return ForGroundKind(_tools); }

Animator* Enemy::CurrentToolAnimator() const { return ForGroundKind(_toolsAnimators); }

ParticleSystem* Enemy::CurrentToolFx() const { return ForGroundKind(_toolsFx); }

void Enemy::SetCurrentToolAnimatorEnabled(bool enabled) {
  if (Animator* animator = CurrentToolAnimator()) animator->SetEnabled(enabled);
}

void Enemy::SetAgentEnabled(bool enabled) {
  if (_agent) _agent->SetEnabled(enabled);
}

bool Enemy::AgentOnMesh() const { return _agent && _agent->Enabled() && _agent->IsOnNavMesh(); }

void Enemy::SetAgentSpeed(float speed) {
  // Written every frame; the crowd hears of it only when it changes.
  if (_agent && _agent->Speed() != speed) _agent->SetSpeed(speed);
}

void Enemy::SetAnimatorBool(std::string_view name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

bool Enemy::AnimatorBool(std::string_view name) const { return _animator && _animator->GetBool(name); }

TC_REGISTER_COMPONENT(Enemy);

}  // namespace tc
