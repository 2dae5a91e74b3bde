#include "game/actors/player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "game/actors/character_parts.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player_level.h"
#include "game/audio/sound_manager.h"
#include "game/camera/camera_control.h"
#include "game/core/animator_parameters.h"
#include "game/core/haptic_gate.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"
#include "game/tween/vexa_library.h"
#include "game/ui/game_ui.h"
#include "game/world/booster.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"
#include "game/world/runtime_circle_clipper.h"
#include "game/world/terrain_controller.h"
#include "game/world/trap.h"

namespace tc {

namespace params = animator_parameters;

namespace {

// Cutting counts as going on for this long after the last ground piece.
constexpr double kCutSpell = 0.3;
constexpr float kCutSpeedPerToolLevel = 0.2f;
constexpr float kFightModeCheckDelay = 1.2f;
constexpr float kCrownEase = 0.5f;
constexpr float kCrownScale = 1.5f;
constexpr float kFinishTurn = 1.0f;
constexpr float kClipperPerLevel = 0.02f;
constexpr float kSizePerLevel = 0.02f;
constexpr float kLevelSwell = 1.1f;
constexpr float kToolPop = 1.15f;
constexpr float kPushDistance = 2.3f;
constexpr float kPushTime = 0.4f;
constexpr float kDeathDistance = 2.1f;
constexpr float kDeathTime = 0.15f;

// The turn from one heading to another the shorter way, in degrees.
float ShortAngleDelta(float from, float to) {
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

}  // namespace

void Player::Reflect(TypeBuilder<Player>& t) {
  t.Field("_movementSpeed", &Player::_movementSpeed)
      .Field("_playerPointer", &Player::_playerPointer)
      .Field("_rigidbody", &Player::_rigidbody)
      .Field("_model", &Player::_model)
      .Field("_keyParent", &Player::_keyParent)
      .Field("_crownHeadPoint", &Player::_crownHeadPoint)
      .Field("_animator", &Player::_animator)
      .Field("_levelInfo", &Player::_levelInfo)
      .Field("_clipper", &Player::_clipper)
      .Field("_tools", &Player::_tools)
      .Field("_toolsAnimators", &Player::_toolsAnimators)
      .Field("_toolsFx", &Player::_toolsFx)
      .Field("MoveSpeedKoef", &Player::MoveSpeedKoef)
      .Field("SlowMoveKoef", &Player::SlowMoveKoef)
      .Field("RoomNumber", &Player::RoomNumber)
      .Field("_pushedDelay", &Player::_pushedDelay)
      .Field("_startLevel", &Player::_startLevel)
      .Field("_rotateSpeedKoef", &Player::_rotateSpeedKoef);
  t.Method("StartMovePlayer", &Player::StartMovePlayer)
      .Method("FinishMovePlayer", &Player::FinishMovePlayer)
      .Method("StartGame", &Player::StartGame);
}

void Player::Awake() { Instance.Register(*this); }

void Player::Start() {
  State = States::Idle;
  if (_model) _defaultScale = _model->LocalScale();
  if (_clipper) _defaultClipperRadius = _clipper->radius;
  SetLevel(std::max(_startLevel, 1));
  MoveSpeedKoef = 1;
  _rotateSpeedKoef = 0.3f;
  // Present but invisible until the player first cuts.
  if (GameObject* tool = CurrentTool()) {
    _defaultToolScale = tool->GetNode().LocalScale();
    tool->SetActive(true);
    tool->GetNode().SetLocalScale(Vec3(0));
  }
  SetCurrentToolAnimatorEnabled(false);
}

void Player::Update() {
  if (!IsAlive || !GameController::Instance || !GameController::Instance->IsGame) return;

  // The easing is per frame, so the turning speed follows the frame rate.
  Node& body = Body();
  float yaw = body.EulerAngles().y;
  body.SetEulerAngles(Vec3(0, yaw + ShortAngleDelta(yaw, _targetAngleY) * _rotateSpeedKoef, 0));

  bool cutting = GetEngine().GetTime().time - _lastCutTime < kCutSpell;
  if (cutting) {
    if (!_isMoving) return;
    ShowTool();
    SetAnimatorBool(params::kPush, true);
    return;
  }
  MoveSpeedKoef = 1;
  SetAnimatorBool(params::kHit, false);
  // A fight animation holds the tool out until it ends.
  if (_animator && _animator->GetBool(params::kFightHit)) return;
  HideTool();
  SetAnimatorBool(params::kPush, false);
}

void Player::ShowTool() {
  if (_isToolShowed) return;
  _isToolShowed = true;
  _isToolHided = false;
  PopTool(true);
}

void Player::HideTool() {
  if (_isToolHided) return;
  _isToolShowed = false;
  _isToolHided = true;
  PopTool(false);
}

void Player::PopTool(bool show) {
  if (ParticleSystem* fx = CurrentToolFx()) {
    if (show) {
      fx->Play();
    } else {
      fx->Stop();
    }
  }
  SetCurrentToolAnimatorEnabled(show);
  GameObject* tool = CurrentTool();
  if (!tool) return;
  // A swell first, then it settles at its size or vanishes.
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, &tool->GetNode(), _defaultToolScale * kToolPop, 0.15f));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0.2f, &tool->GetNode(), show ? _defaultToolScale : Vec3(0), 0.1f));
}

void Player::StartMovePlayer() {
  if (!IsAlive) return;
  State = States::Walk;
  if (_animator) _animator->SetLayerWeight(params::kPlayerSecondLayer, 0);
  SetAnimatorBool(params::kPush, true);
  SetCurrentToolAnimatorEnabled(true);
  _isMoving = true;
}

void Player::MovePlayer(Vec3 delta) {
  if (!IsAlive || !GameController::Instance || !GameController::Instance->IsGame) return;
  SetAnimatorBool(params::kWalk, true);
  SetAnimatorBool(params::kPush, true);

  Node& body = Body();
  Vec3 position = body.Position();
  Vec3 pointer(position.x + delta.x, position.y, position.z + delta.y);
  if (_playerPointer) _playerPointer->SetPosition(pointer);
  // Only the heading is taken from the look; the body turns through the per-frame easing.
  if (delta.x != 0 || delta.y != 0) {
    Quat kept = body.Rotation();
    body.LookAt(pointer);
    _targetAngleY = body.EulerAngles().y;
    body.SetRotation(kept);
  }
  if (!_rigidbody) return;
  float step = GetEngine().GetTime().fixedDeltaTime;
  _rigidbody->SetVelocity(body.Forward() * step * _movementSpeed * MoveSpeedKoef);
}

void Player::FinishMovePlayer() {
  if (!IsAlive) return;
  SetAnimatorBool(params::kWalk, false);
  if (_animator) _animator->SetLayerWeight(params::kPlayerSecondLayer, 0);
  State = States::Idle;
  _isMoving = false;
  SetCurrentToolAnimatorEnabled(false);
}

void Player::StartGame() {
  if (EnemyController::Instance) EnemyController::Instance->StartGame();
}

void Player::SetLevel(std::int32_t value) {
  _level = value;
  if (_levelInfo) _levelInfo->UpdateLevel(value);
  // At 0 (fatal damage) only the badge changes.
  if (value < 1) return;
  SetClipperRadius(_defaultClipperRadius + static_cast<float>(value) * kClipperPerLevel);
  _scaleUpCoroutine.Stop();
  _scaleDownCoroutine.Stop();
  float growth = 1 + static_cast<float>(value - 1) * kSizePerLevel;
  _scaleUpCoroutine =
      StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, _defaultScale * growth * kLevelSwell, 0.2f));
  _scaleDownCoroutine = StartRoutine(VexaLibrary::LocalScaleWithDelay(0.2f, _model, _defaultScale * growth, 0.1f));
  if (CameraControl::Instance) CameraControl::Instance->ChangeCameraOffset();
}

bool Player::CanAct() const { return IsAlive && !LevelIsDecided(); }

void Player::SetToolLevel(std::int32_t value) {
  _toolLevel = value;
  GameObject* tool = CurrentTool();
  if (!tool) return;
  Node& node = tool->GetNode();
  StartRoutine(VexaLibrary::LocalScale(&node, node.LocalScale() + Vec3(0.1f), 0.3f));
}

void Player::OnTriggerEnter(Collider& other) {
  if (!CanAct()) return;
  GameObject& touched = other.GetGameObject();
  // Every step tests the tag as it is by then.
  if (touched.CompareTag(tags::kEnemyBody)) BumpIntoEnemyBody();
  if (touched.CompareTag(tags::kTerrainHelpPart)) CutGround(touched);
  // A pushed character is knocked out of reach: the key it just lost is not taken straight back.
  if (touched.CompareTag(tags::kKey) && !HasKey && !_isPushed) CollectKey(touched);
  if (touched.CompareTag(tags::kTrap)) UseTrap(touched);
  if (touched.CompareTag(tags::kBooster)) UseBooster(touched);
  if (touched.CompareTag(tags::kCloseDoor)) HandInKey(touched);
  // A pushed player is as good as dead: its last half second must not also win the level.
  if (touched.CompareTag(tags::kCrown) && !_isPushed) TakeCrown(touched);
}

void Player::BumpIntoEnemyBody() {
  if (GameObject* tool = CurrentTool()) tool->SetActive(true);
  Invoke(&Player::CheckToDisableFightMode, "CheckToDisableFightMode", kFightModeCheckDelay);
}

void Player::CutGround(GameObject& piece) {
  _lastCutTime = GetEngine().GetTime().time;
  MoveSpeedKoef = SlowMoveKoef + static_cast<float>(_toolLevel) * kCutSpeedPerToolLevel;
  piece.SetActive(false);
  GetEngine().Module<HapticGate>().PulseGated(HapticType::Medium);
  if (SoundManager::Instance) SoundManager::Instance->GroundCutAt(Body().Position());
}

void Player::CollectKey(GameObject& collider) { TakeKey(collider); }

void Player::UseTrap(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Trap* trap = collider.GetComponentInParent<Trap>()) trap->UsingByPlayer();
}

void Player::UseBooster(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Booster* booster = collider.GetComponentInParent<Booster>()) booster->UsingByPlayer();
}

void Player::HandInKey(GameObject& collider) {
  GetEngine().Log().Log("Triggered to close the door");
  Door* door = collider.GetComponentInParent<Door>();
  if (!door) return;
  bool carried = HasKey;
  // Only the door the player opened has its key; passing one someone else opened costs nothing.
  if (carried && door->IsOpenedBy(GetGameObject())) {
    door->CloseDoor(GetGameObject(), GetKeyTransform());
    KeyHandedIn();
  }
  // The room advances even when the door, opened by someone else, stays open for us, and when we
  // slip through it without a key; a door behind us is no way on. One that does not say where it
  // leads counts as the next room, for a carrier.
  std::int32_t beyond = door->LeadsToRoom();
  if (beyond <= 0 && carried) beyond = RoomNumber + 1;
  if (beyond > RoomNumber) EnterRoom(beyond);
}

void Player::EnterRoom(std::int32_t room) {
  RoomNumber = room;
  TraceEvent(*this, "room", {{"who", "Player"}, {"room", RoomNumber}});
  if (EnemyController::Instance) EnemyController::Instance->PlayerMoveToNextRoom();
  if (MonsterController::Instance) MonsterController::Instance->PlayerMoveToNextRoom();
}

void Player::TakeCrown(GameObject& collider) {
  FinishStand* stand = collider.GetComponentInParent<FinishStand>();
  Node* crown = stand ? stand->GetCrown() : nullptr;
  // Taken by someone else already?
  if (!crown) return;
  TraceEvent(*this, "crown", {{"who", "Player"}});
  CarryTo(*this, *crown, _crownHeadPoint.Get(), kCrownEase);
  StartRoutine(VexaLibrary::LocalScale(crown, Vec3(kCrownScale), kCrownEase));
  SetAnimatorBool(params::kFinish, true);
  if (CameraControl::Instance) CameraControl::Instance->SetCameraState(CameraStates::Finish);
  // The crowned winner faces the camera with nothing floating over the crown.
  if (_levelInfo) _levelInfo->HideLevel();
  StartRoutine(VexaLibrary::RotateLocalEuler(&Body(), Vec3(0, 180, 0), kFinishTurn));
  if (GameController::Instance) GameController::Instance->Finish();
}

void Player::CheckToDisableFightMode() {
  if (_animator && _animator->GetBool(params::kFightHit)) _animator->SetBool(params::kFightHit, false);
}

void Player::FightWithEnemy(Enemy* enemy) {
  if (!CanAct() || !enemy || !enemy->CanAct()) return;
  // The stronger rival resolves the fight by pushing the player.
  if (_level < enemy->Level()) {
    enemy->FightWithPlayer();
    return;
  }
  GetEngine().Log().Log("Игрок толкнул врага " + std::to_string(enemy->Level()) + " уровня");
  // Two touching tools start the same fight twice; the trace tells of the one that pushed.
  if (!enemy->IsPushed()) TraceFight(*this, GetGameObject(), _level, enemy->GetGameObject(), enemy->Level());
  WinKeyFrom(*enemy);
  enemy->GetPushed(Body().Position(), &GetGameObject());
}

void Player::GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos) {
  // Every trap kind costs exactly `damage` levels.
  (void)damageType;
  LoseLevels(damage, damagePos, "trap");
}

void Player::GetShot(std::int32_t damage, Vec3 where) { LoseLevels(damage, where, "arrow"); }

void Player::LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause) {
  if (!CanAct()) return;
  _damageCause = cause;
  SetLevel(std::max(_level - damage, 0));
  if (_level == 0) Death(damagePos);
  GetEngine().Module<HapticGate>().PulseGated(HapticType::Light);
  if (CameraControl::Instance) CameraControl::Instance->CameraShake(0.05f, 0.2f);
}

void Player::GetPushed(Vec3 sourcePos, const GameObject* by) {
  // Pushed at most once; the only way on is death.
  if (_isPushed || LevelIsDecided()) return;
  _isPushed = true;
  _downfall = DownfallOfPush(by);
  _pusher = by;
  TraceEvent(*this, "pushed", {{"who", "Player"}, {"by", _downfall.by}});
  GetEngine().Module<HapticGate>().PulseUngated(HapticType::Medium);
  if (GameUI::Instance) GameUI::Instance->FinishMovePlayer();
  SetAnimatorBool(params::kDamage, true);
  KnockBack(sourcePos, kPushDistance, kPushTime);
  // Absolute scales: a short pop, not the level's size.
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, Vec3(1.1f), 0.2f));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0.2f, _model, Vec3(1), 0.2f));
  Invoke(&Player::DisablePushedCondition, "DisablePushedCondition", _pushedDelay);
}

void Player::DisablePushedCondition() { Death(Body().Position()); }

void Player::Death(Vec3 deathPos) {
  if (!IsAlive) return;
  IsAlive = false;
  // Only traps and arrows take levels away.
  if (!_isPushed) _downfall = {_damageCause, ""};
  // Shrunk from here, so it goes even when the badge itself is switched off.
  if (_levelInfo) StartRoutine(VexaLibrary::PopScaleToZero(_levelInfo->LevelTextTransform(), 0.3f));
  SetAnimatorBool(params::kWalk, false);
  if (_animator) {
    _animator->SetLayerWeight(params::kPlayerSecondLayer, 0);
    _animator->SetInteger(params::kDeath, GetEngine().GetRandom().Range(1, 3));
  }
  _isMoving = false;
  if (_clipper) SetClipperRadius(_clipper->radius * 2);
  if (ParticleSystem* fx = CurrentToolFx()) fx->Stop();
  KnockBack(deathPos, kDeathDistance, kDeathTime);
  GetEngine().Module<HapticGate>().PulseUngated(HapticType::Failure);
  TraceEvent(*this, "death", {{"who", "Player"}, {"cause", _downfall.cause}, {"by", _downfall.by}});
  // The dead carry nothing.
  DropKey();
  if (GameUI::Instance) GameUI::Instance->FinishMovePlayer();
  if (!GameController::Instance) return;
  GameController::Instance->SetEndReason(_downfall.Describe(), _pusher.Get());
  GameController::Instance->GameOver();
}

void Player::KnockBack(Vec3 from, float distance, float time) {
  Node& body = Body();
  StartRoutine(VexaLibrary::LinearMovementWithDelay(
      &body, KnockBackTarget(GetEngine(), body.Position(), from, distance), time, 0));
}

GameObject* Player::CurrentTool() const { return ForGroundKind(_tools); }

Animator* Player::CurrentToolAnimator() const { return ForGroundKind(_toolsAnimators); }

ParticleSystem* Player::CurrentToolFx() const { return ForGroundKind(_toolsFx); }

void Player::SetCurrentToolAnimatorEnabled(bool enabled) {
  if (Animator* animator = CurrentToolAnimator()) animator->SetEnabled(enabled);
}

Node& Player::Body() const { return _rigidbody ? _rigidbody->GetNode() : GetNode(); }

void Player::SetAnimatorBool(std::string_view name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

void Player::SetClipperRadius(float radius) {
  if (_clipper) _clipper->radius = radius;
}

TC_REGISTER_COMPONENT(Player);

}  // namespace tc
