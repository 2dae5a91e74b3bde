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
#include "game/camera/camera_control.h"  // calls up: the camera follows the player's size and crown
#include "game/core/animator_parameters.h"
#include "game/core/haptic_gate.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: the player's crown wins the level, its death loses it
#include "game/tween/vexa_library.h"
#include "game/ui/game_ui.h"  // calls up: a pushed or dead player steers no more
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
constexpr float kFinishTurn = 1.0f;
constexpr float kToolPop = 1.15f;
constexpr float kDeathDistance = 2.1f;
constexpr float kDeathTime = 0.15f;

constexpr CharacterTuning kPlayerTuning{.kind = CharacterKind::Player,
                                        .pushDistance = 2.3f,
                                        .pushTime = 0.4f,
                                        .pushSwellTime = 0.2f,
                                        .cutSpeedPerToolLevel = 0.2f,
                                        .keepsSizeAtLevelZero = true};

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
      .Field("RoomNumber", &Player::_room)
      .Field("_pushedDelay", &Player::_pushedDelay)
      .Field("_startLevel", &Player::_startLevel)
      .Field("_rotateSpeedKoef", &Player::_rotateSpeedKoef);
  t.Method("StartMovePlayer", &Player::StartMovePlayer)
      .Method("FinishMovePlayer", &Player::FinishMovePlayer)
      .Method("StartGame", &Player::StartGame);
}

Player::Player() : Character(kPlayerTuning) { _pushedDelay = 0.5f; }

void Player::Awake() { Instance.Register(*this); }

void Player::Start() {
  State = States::Idle;
  Character::Start();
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
  // Up to the level controller: the player turns and digs only while the level is played.
  if (!IsAlive || !GameController::Instance || !GameController::Instance->IsGame) return;

  // The easing is per frame, so the turning speed follows the frame rate.
  Node& body = Body();
  float yaw = body.EulerAngles().y;
  body.SetEulerAngles(Vec3(0, yaw + ShortAngleDelta(yaw, _targetAngleY) * _rotateSpeedKoef, 0));

  if (CutWithin(kCutSpell)) {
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
  // Up to the level controller: steering moves the player only while the level is played.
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

void Player::OnSizedToLevel() {
  if (CameraControl::Instance) CameraControl::Instance->ChangeCameraOffset();
}

void Player::BumpIntoEnemyBody() {
  if (GameObject* tool = CurrentTool()) tool->SetActive(true);
  Invoke(&Player::CheckToDisableFightMode, "CheckToDisableFightMode", kFightModeCheckDelay);
}

void Player::CutGround(GameObject& piece) {
  StartCutting();
  piece.SetActive(false);
  // Cutting pulses the phone, at most twice a second.
  GetEngine().Module<HapticGate>().PulseGated(HapticType::Medium);
  if (SoundManager::Instance) SoundManager::Instance->GroundCutAt(Body().Position());
}

void Player::PassDoor(GameObject& collider) {
  GetEngine().Log().Log("Triggered to close the door");
  Door* door = collider.GetComponentInParent<Door>();
  if (!door) return;
  bool carried = HasKey;
  // Passing a door someone else opened costs nothing.
  if (carried) HandInKeyAt(*door);
  // The room advances even when the door, opened by someone else, stays open for us, and when we
  // slip through it without a key; a door behind us is no way on. One that does not say where it
  // leads counts as the next room, for a carrier.
  std::int32_t beyond = door->LeadsToRoom();
  if (beyond <= 0 && carried) beyond = Room() + 1;
  if (beyond > Room()) EnterRoom(beyond);
}

void Player::OnEnteredRoom() {
  if (EnemyController::Instance) EnemyController::Instance->PlayerMoveToNextRoom();
  if (MonsterController::Instance) MonsterController::Instance->PlayerMoveToNextRoom();
}

void Player::TakeCrown(GameObject& collider) {
  // A pushed player is as good as dead: its last half second must not also win the level.
  if (IsPushed()) return;
  if (!CarryCrown(collider)) return;
  SetAnimatorBool(params::kFinish, true);
  if (CameraControl::Instance) CameraControl::Instance->SetCameraState(CameraStates::Finish);
  // The crowned winner faces the camera with nothing floating over the crown.
  if (_levelInfo) _levelInfo->HideLevel();
  StartRoutine(VexaLibrary::RotateLocalEuler(&Body(), Vec3(0, 180, 0), kFinishTurn));
  // Up to the level controller: the player with the crown wins the level.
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
  PushAway(*enemy);
}

void Player::OnLostLevels() {
  // Damage pulses the phone lightly and shakes the view.
  GetEngine().Module<HapticGate>().PulseGated(HapticType::Light);
  if (CameraControl::Instance) CameraControl::Instance->CameraShake(0.05f, 0.2f);
}

void Player::OnPushed(const GameObject* by) {
  _downfall = DownfallOfPush(by);
  _pusher = by;
  // A push always pulses the phone.
  GetEngine().Module<HapticGate>().PulseUngated(HapticType::Medium);
  // The lifted finger's rule: a pushed player steers no more.
  if (GameUI::Instance) GameUI::Instance->FinishMovePlayer();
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
  if (_animator) _animator->SetLayerWeight(params::kPlayerSecondLayer, 0);
  FallDown();
  _isMoving = false;
  if (_clipper) SetClipperRadius(_clipper->radius * 2);
  if (ParticleSystem* fx = CurrentToolFx()) fx->Stop();
  KnockBack(deathPos, kDeathDistance, kDeathTime);
  // Death always pulses the phone.
  GetEngine().Module<HapticGate>().PulseUngated(HapticType::Failure);
  TraceEvent(*this, "death", {{"who", TraceName(GetGameObject())}, {"cause", _downfall.cause}, {"by", _downfall.by}});
  // The dead carry nothing.
  DropKey();
  // The HUD lets go of the finger: the dead steer no more.
  if (GameUI::Instance) GameUI::Instance->FinishMovePlayer();
  // Up to the level controller: the player's death loses the level, for the reason it died.
  if (!GameController::Instance) return;
  GameController::Instance->SetEndReason(_downfall.Describe(), _pusher.Get());
  GameController::Instance->GameOver();
}

Node& Player::Body() const { return _rigidbody ? _rigidbody->GetNode() : GetNode(); }

void Player::SetClipperRadius(float radius) {
  if (_clipper) _clipper->radius = radius;
}

TC_REGISTER_COMPONENT(Player);

}  // namespace tc
