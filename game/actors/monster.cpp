#include "game/actors/monster.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/particle_system.h"
#include "game/actors/character_parts.h"
#include "game/actors/downfall.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player.h"
#include "game/core/animator_parameters.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: a monster's blow during play loses the level
#include "game/tween/vexa_library.h"
#include "game/world/runtime_circle_clipper.h"

namespace tc {

namespace params = animator_parameters;

namespace {

constexpr float kTutorialPushedDelay = 200;
constexpr float kTauntMinTime = 1.8f;
constexpr float kTauntMaxTime = 2.2f;
constexpr float kTurnMinTime = 0.4f;
constexpr float kTurnMaxTime = 0.8f;
constexpr float kAimSpread = 2;
constexpr float kBlowDelay = 0.6f;
constexpr float kAttackTime = 1;
constexpr float kPauseAfterAttack = 4;
// A get-up counts when it comes this share of the delay after the latest knock-back.
constexpr float kGetUpShare = 0.95f;
constexpr float kKnockBackDistance = 2.5f;
constexpr float kKnockBackTime = 0.4f;
constexpr float kKnockBackSwell = 1.1f;
constexpr float kSwellTime = 0.2f;

}  // namespace

void Monster::Reflect(TypeBuilder<Monster>& t) {
  t.Field("_agent", &Monster::_agent)
      .Field("_model", &Monster::_model)
      .Field("_animator", &Monster::_animator)
      .Field("_clipper", &Monster::_clipper)
      .Field("_fxDamageImpact", &Monster::_fxDamageImpact)
      .Field("SlowMoveKoef", &Monster::SlowMoveKoef)
      .Field("CurrentRoomNumber", &Monster::CurrentRoomNumber)
      .Field("_closeDistance", &Monster::_closeDistance)
      .Field("_farDistance", &Monster::_farDistance)
      .Field("_updateTargetTime", &Monster::_updateTargetTime)
      .Field("_pushedDelay", &Monster::_pushedDelay)
      .Field("_moveKeySpeedKoef", &Monster::_moveKeySpeedKoef);
  t.Method("StartRunToPlayer", &Monster::StartRunToPlayer)
      .Method("StopPlay", &Monster::StopPlay)
      .Method("SetSkin", &Monster::SetSkin);
}

void Monster::Start() {
  State = MonsterBehaviourType::Idle;
  if (_model) _defaultScale = _model->LocalScale();
  MoveSpeedKoef = 1;
  if (_agent) _defaultNavSpeed = _agent->Speed();
  // Off the mesh until its hunt begins.
  SetAgentOn(false);
  // The tutorial's monsters, once knocked down, stay down.
  if (GameController::Instance && GameController::Instance->IsTutorial) _pushedDelay = kTutorialPushedDelay;
  HasPlayer();
}

void Monster::StartRunToPlayer() {
  // Up to the level controller (as every step of the hunt): a decided level holds still.
  if (State != MonsterBehaviourType::Idle || !HasPlayer() || LevelIsDecided()) return;
  State = MonsterBehaviourType::Taunt;
  SetAnimatorBool(params::kIdle, false);
  SetAnimatorBool(params::kTaunt, true);
  TurnToFacePlayer();
  float taunt = GetEngine().GetRandom().Range(kTauntMinTime, kTauntMaxTime);
  Invoke(&Monster::RunToPlayerAfterTaunt, "RunToPlayerAfterTaunt", taunt);
  TraceState("taunt");
}

void Monster::RunToPlayerAfterTaunt() {
  if (State != MonsterBehaviourType::Taunt || LevelIsDecided()) return;
  State = MonsterBehaviourType::Hunt;
  SetAnimatorBool(params::kTaunt, false);
  SetAnimatorBool(params::kWalk, true);
  SetAgentOn(true);
  AimAtPlayer();
  Invoke(&Monster::CheckTargetDestination, "CheckTargetDestination", _updateTargetTime);
  TraceState("hunt");
}

void Monster::CheckTargetDestination() {
  // A hunt that was broken off is not checked again until the next one starts.
  if (!_agent || !_agent->Enabled() || !_agent->IsOnNavMesh() || State != MonsterBehaviourType::Hunt) return;
  auto distanceToTarget = [this] {
    Vec3 offset = GetNode().Position() - _currentNavigationTargetPosition;
    return glm::dot(offset, offset);
  };
  if (distanceToTarget() < _closeDistance) AimAtPlayer();
  if (distanceToTarget() > _farDistance) AimAtPlayer();
  Invoke(&Monster::CheckTargetDestination, "CheckTargetDestination", _updateTargetTime);
}

void Monster::AttackPlayer() {
  if (State != MonsterBehaviourType::Hunt || !HasPlayer() || LevelIsDecided()) return;
  State = MonsterBehaviourType::Attack;
  SetAgentOn(false);
  SetAnimatorBool(params::kWalk, false);
  SetAnimatorBool(params::kHit, true);
  StartRoutine(VexaLibrary::LookAtCamera(&GetNode(), &Player::Instance->GetNode(), kAttackTime));
  Invoke(&Monster::MakeDamageToPlayer, "MakeDamageToPlayer", kBlowDelay);
  Invoke(&Monster::IdleAfterAttack, "IdleAfterAttack", kAttackTime);
  TraceState("attack");
}

// The blow lands whatever became of the monster since it struck.
void Monster::MakeDamageToPlayer() {
  if (!HasPlayer()) return;
  Player& player = *Player::Instance;
  // Only a blow that starts the player's fall during play is this monster's kill: once the level
  // is decided, it decides nothing more.
  // Up to the level controller: only a blow during play loses the level, caught by this monster.
  bool playing = GameController::Instance && GameController::Instance->IsGame;
  bool catches = playing && player.IsAlive && !player.IsPushed();
  player.GetPushed(GetNode().Position(), &GetGameObject());
  if (!catches) return;
  GameController::Instance->SetEndReason(Downfall{"monster", TraceName(GetGameObject())}.Describe(), &GetGameObject());
  if (MonsterController::Instance) MonsterController::Instance->PlayerCaughtBy(*this);
}

void Monster::IdleAfterAttack() {
  State = MonsterBehaviourType::Idle;
  SetAnimatorBool(params::kIdle, true);
  SetAnimatorBool(params::kHit, false);
  Invoke(&Monster::StartRunToPlayer, "StartRunToPlayer", kPauseAfterAttack);
}

void Monster::GetPushed(Vec3 sourcePos) {
  if (LevelIsDecided()) return;
  _lastKnockDownTime = GetEngine().GetTime().time;
  if (State == MonsterBehaviourType::Damaged) {
    _lastPushedTime = GetEngine().GetTime().time;
  } else {
    KnockBack(sourcePos);
    TraceState("down");
  }
  Invoke(&Monster::ReviveAfterDamage, "ReviveAfterDamage", _pushedDelay);
}

void Monster::KnockBack(Vec3 sourcePos) {
  State = MonsterBehaviourType::Damaged;
  SetAgentOn(false);
  SetAnimatorBool(params::kDamaged, true);
  SetAnimatorBool(params::kHit, false);
  SetAnimatorBool(params::kWalk, false);
  SetAnimatorBool(params::kIdle, false);
  SetAnimatorBool(params::kTaunt, false);
  if (_fxDamageImpact) _fxDamageImpact->Play();
  // No direction when the blast is right on it: it drops where it stands.
  Vec3 target = KnockBackTarget(GetEngine(), GetNode().Position(), sourcePos, kKnockBackDistance);
  StartRoutine(VexaLibrary::LinearMovementWithDelay(&GetNode(), target, kKnockBackTime, 0));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, _defaultScale * kKnockBackSwell, kSwellTime));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(kSwellTime, _model, _defaultScale, kSwellTime));
}

void Monster::ReviveAfterDamage() {
  if (State != MonsterBehaviourType::Damaged) return;
  // Only the call that follows the latest knock-back gets it up.
  if (GetEngine().GetTime().time - _lastPushedTime <= kGetUpShare * _pushedDelay) return;
  SetAnimatorBool(params::kTaunt, true);
  SetAnimatorBool(params::kDamaged, false);
  if (_fxDamageImpact) _fxDamageImpact->Stop();
  // A monster of another room stays down, taunting where it lies, until hit again.
  if (!HasPlayer() || CurrentRoomNumber != Player::Instance->Room()) return;
  State = MonsterBehaviourType::Idle;
  StartRunToPlayer();
}

void Monster::StopPlay() {
  if (State == MonsterBehaviourType::Death) return;
  State = MonsterBehaviourType::Death;
  SetAnimatorBool(params::kDeath, true);
  SetAgentOn(false);
  TraceState("stopped");
}

void Monster::SetSkin(int n) { (void)n; }

void Monster::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.GetGameObject();
  if (touched.CompareTag(tags::kTerrainHelpPart)) CutGround(touched);
  if (touched.CompareTag(tags::kPlayer)) {
    GetEngine().Log().Log("Attack player");
    AttackPlayer();
  }
}

void Monster::CutGround(GameObject& piece) {
  // Nothing speeds it up again: from its first piece on it runs at the digging speed.
  MoveSpeedKoef = SlowMoveKoef;
  if (_agent) _agent->SetSpeed(_moveKeySpeedKoef * SlowMoveKoef * _defaultNavSpeed);
  piece.SetActive(false);
}

void Monster::TurnToFacePlayer() {
  Node& node = GetNode();
  Vec3 angles = node.EulerAngles();
  Quat kept = node.Rotation();
  node.LookAt(Player::Instance->GetNode().Position());
  float heading = node.EulerAngles().y;
  node.SetRotation(kept);
  float time = GetEngine().GetRandom().Range(kTurnMinTime, kTurnMaxTime);
  StartRoutine(VexaLibrary::RotateLocalEuler(&node, Vec3(angles.x, heading, angles.z), time));
}

void Monster::AimAtPlayer() {
  if (!HasPlayer()) return;
  Random& random = GetEngine().GetRandom();
  float x = random.Range(-kAimSpread, kAimSpread);
  float z = random.Range(-kAimSpread, kAimSpread);
  _currentNavigationTargetPosition = Player::Instance->GetNode().Position() + Vec3(x, 0, z);
  if (_agent) _agent->SetDestination(_currentNavigationTargetPosition);
}

void Monster::SetAgentOn(bool on) {
  if (_agent) _agent->SetEnabled(on);
}

void Monster::SetAnimatorBool(std::string_view name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

std::string Monster::CheckScene(const SceneContents& scene) const { return PlayerProblem(scene.Has<Player>()); }

std::string Monster::PlayerProblem(bool hasPlayer) {
  return hasPlayer ? std::string() : "the scene has no Player, so it stays idle";
}

bool Monster::HasPlayer() {
  if (Player::Instance) return true;
  if (!_reportedMissingPlayer) {
    WarnOfScene(*this, PlayerProblem(false));
    _reportedMissingPlayer = true;
  }
  return false;
}

void Monster::TraceState(std::string_view state) {
  TraceEvent(*this, "monster", {{"who", TraceName(GetGameObject())}, {"state", state}});
}

TC_REGISTER_COMPONENT(Monster);

}  // namespace tc
