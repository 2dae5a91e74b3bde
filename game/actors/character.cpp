#include "game/actors/character.h"

#include <algorithm>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/character_parts.h"
#include "game/actors/downfall.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player_level.h"
#include "game/audio/sound_manager.h"
#include "game/core/animator_parameters.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: a decided level holds every character still
#include "game/tween/vexa_library.h"
#include "game/world/booster.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"
#include "game/world/runtime_circle_clipper.h"
#include "game/world/trap.h"

namespace tc {

namespace params = animator_parameters;

namespace {

constexpr float kCarryEase = 0.3f;
constexpr float kCrownEase = 0.5f;
constexpr float kCrownScale = 1.5f;
constexpr float kClipperPerLevel = 0.02f;
constexpr float kSizePerLevel = 0.02f;
constexpr float kLevelSwell = 1.1f;
constexpr float kToolGrowth = 0.1f;
constexpr float kPushSwell = 1.1f;

// Who holds which key decides whether the player can still get one.
void TellTheRaceItChanged() {
  if (EnemyController::Instance) EnemyController::Instance->RaceChanged();
}

}  // namespace

void Character::Start() {
  if (_model) _defaultScale = _model->LocalScale();
  if (_clipper) _defaultClipperRadius = _clipper->radius;
}

// Level and tool.

void Character::SetLevel(std::int32_t value) {
  _level = value;
  if (_levelInfo) _levelInfo->UpdateLevel(value);
  if (value < 1 && _tuning.keepsSizeAtLevelZero) return;
  if (_clipper) _clipper->radius = _defaultClipperRadius + static_cast<float>(value) * kClipperPerLevel;
  _scaleUpCoroutine.Stop();
  _scaleDownCoroutine.Stop();
  if (_model) {
    float growth = 1 + static_cast<float>(value - 1) * kSizePerLevel;
    _scaleUpCoroutine =
        StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, _defaultScale * growth * kLevelSwell, 0.2f));
    _scaleDownCoroutine = StartRoutine(VexaLibrary::LocalScaleWithDelay(0.2f, _model, _defaultScale * growth, 0.1f));
  }
  OnSizedToLevel();
}

void Character::SetToolLevel(std::int32_t value) {
  _toolLevel = value;
  GameObject* tool = CurrentTool();
  if (!tool) return;
  Node& node = tool->GetNode();
  StartRoutine(VexaLibrary::LocalScale(&node, node.LocalScale() + Vec3(kToolGrowth), 0.3f));
}

bool Character::CanAct() const {
  // Up to the level controller: once the level is won or lost the world holds still.
  return IsAlive && !LevelIsDecided();
}

void Character::EnterRoom(std::int32_t room) {
  _room = room;
  TraceEvent(*this, "room", {{"who", TraceName(GetGameObject())}, {"room", _room}});
  OnEnteredRoom();
}

// Damage, push and death.

void Character::GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos) {
  (void)damageType;
  LoseLevels(damage, damagePos, "trap");
}

void Character::GetShot(std::int32_t damage, Vec3 where) { LoseLevels(damage, where, "arrow"); }

void Character::LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause) {
  if (!CanAct()) return;
  _damageCause = cause;
  SetLevel(std::max(_level - damage, 0));
  if (_level == 0) Death(damagePos);
  OnLostLevels();
}

void Character::GetPushed(Vec3 sourcePos, const GameObject* by) {
  // Up to the level controller: nobody is pushed in a level already won or lost.
  if (_isPushed || LevelIsDecided()) return;
  _isPushed = true;
  OnPushed(by);
  TraceEvent(*this, "pushed", {{"who", TraceName(GetGameObject())}, {"by", DownfallOfPush(by).by}});
  SetAnimatorBool(params::kDamage, true);
  KnockBack(sourcePos, _tuning.pushDistance, _tuning.pushTime);
  // Ends at unit scale, not the level's size; the next level change restores that.
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, _model, Vec3(kPushSwell), _tuning.pushSwellTime));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(_tuning.pushSwellTime, _model, Vec3(1), _tuning.pushSwellTime));
  Invoke(&Character::DisablePushedCondition, "DisablePushedCondition", _pushedDelay);
}

void Character::PushAway(Character& loser) {
  // Two touching tools start the same fight twice; the trace tells of the one that pushed.
  if (!loser.IsPushed()) TraceFight(*this, GetGameObject(), _level, loser.GetGameObject(), loser.Level());
  WinKeyFrom(loser);
  loser.GetPushed(Body().Position(), &GetGameObject());
}

void Character::KnockBack(Vec3 from, float distance, float time) {
  Node& body = Body();
  StartRoutine(VexaLibrary::LinearMovementWithDelay(
      &body, KnockBackTarget(GetEngine(), body.Position(), from, distance), time, 0));
}

void Character::FallDown() {
  if (_animator) _animator->SetInteger(params::kDeath, GetEngine().GetRandom().Range(1, 3));
}

// Contacts.

void Character::OnTriggerEnter(Collider& other) {
  if (!CanAct()) return;
  GameObject& touched = other.GetGameObject();
  // Every step tests the tag as it is by then.
  if (touched.CompareTag(tags::kEnemyBody)) BumpIntoEnemyBody();
  if (touched.CompareTag(tags::kTerrainHelpPart)) CutGround(touched);
  // A pushed character is knocked out of reach: the key it just lost is not taken straight back.
  if (touched.CompareTag(tags::kKey) && !HasKey && !_isPushed) CollectKey(touched);
  if (touched.CompareTag(tags::kTrap)) UseTrap(touched);
  if (touched.CompareTag(tags::kBooster)) UseBooster(touched);
  if (touched.CompareTag(tags::kCloseDoor)) PassDoor(touched);
  if (touched.CompareTag(tags::kCrown)) TakeCrown(touched);
}

void Character::UseTrap(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Trap* trap = collider.GetComponentInParent<Trap>()) trap->UsingBy(*this);
}

void Character::UseBooster(GameObject& collider) {
  collider.SetTag(std::string(tags::kUntagged));
  if (Booster* booster = collider.GetComponentInParent<Booster>()) booster->UsingBy(*this);
}

void Character::StartCutting() {
  _lastCutTime = GetEngine().GetTime().time;
  MoveSpeedKoef = SlowMoveKoef + static_cast<float>(_toolLevel) * _tuning.cutSpeedPerToolLevel;
}

bool Character::CutWithin(double spell) const { return GetEngine().GetTime().time - _lastCutTime < spell; }

void Character::HandInKeyAt(Door& door) {
  // Only the door this character opened has its key; through one someone else opened it keeps
  // its own.
  if (!door.IsOpenedBy(*this)) return;
  door.CloseDoor(*this, GetKeyTransform());
  KeyHandedIn();
}

bool Character::CarryCrown(GameObject& collider) {
  FinishStand* stand = collider.GetComponentInParent<FinishStand>();
  Node* crown = stand ? stand->GetCrown() : nullptr;
  // Taken by someone else already?
  if (!crown) return false;
  TraceEvent(*this, "crown", {{"who", TraceName(GetGameObject())}});
  CarryTo(*this, *crown, _crownHeadPoint.Get(), kCrownEase);
  StartRoutine(VexaLibrary::LocalScale(crown, Vec3(kCrownScale), kCrownEase));
  return true;
}

// The key.

void Character::TakeKey(GameObject& collider) {
  // Retagged first, so a character touching it in the same step passes it by.
  collider.SetTag(std::string(tags::kUntagged));
  Key* key = collider.GetComponentInParent<Key>();
  Hold(key ? key->KeyWasCollected() : nullptr, key);
  TraceEvent(*this, "key", {{"who", TraceName(GetGameObject())}});
}

void Character::WinKeyFrom(Character& loser) {
  if (!loser.CarriesKey()) return;
  // One key at a time: a second would ride along unused.
  if (HasKey) {
    loser.DropKey();
    return;
  }
  Node* model = loser._keyObject.Get();
  Key* key = loser._carriedKey.Get();
  loser.LetGo();
  Hold(model, key);
  TraceEvent(*this, "key", {{"who", TraceName(GetGameObject())}, {"from", TraceName(loser.GetGameObject())}});
  TellTheRaceItChanged();
}

void Character::KeyHandedIn() {
  LetGo();
  TellTheRaceItChanged();
}

void Character::DropKey() {
  if (!HasKey) return;
  // A key in the keyhole of a door still opening is the door's now.
  if (!CarriesKey()) {
    LetGo();
    return;
  }
  Key* key = _carriedKey.Get();
  LetGo();
  if (key) key->KeyWasDropped(GetNode().Position());
  TraceEvent(*this, "drop", {{"who", TraceName(GetGameObject())}});
}

void Character::Hold(Node* model, Key* key) {
  _keyObject = model;
  _carriedKey = key;
  HasKey = true;
  if (!model) return;
  model->SetParent(_keyParent.Get(), true);
  _carryMove = StartRoutine(VexaLibrary::LocalSmoothMovement(model, Vec3(0), kCarryEase));
  _carryTurn = StartRoutine(VexaLibrary::RotateLocalEuler(model, Vec3(0), kCarryEase));
}

void Character::LetGo() {
  // Whoever has the model now moves it.
  _carryMove.Stop();
  _carryTurn.Stop();
  _keyObject = nullptr;
  _carriedKey = nullptr;
  HasKey = false;
}

// Parts.

GameObject* Character::CurrentTool() const { return ForGroundKind(_tools); }

Animator* Character::CurrentToolAnimator() const { return ForGroundKind(_toolsAnimators); }

ParticleSystem* Character::CurrentToolFx() const { return ForGroundKind(_toolsFx); }

void Character::SetCurrentToolAnimatorEnabled(bool enabled) {
  if (Animator* animator = CurrentToolAnimator()) animator->SetEnabled(enabled);
}

void Character::SetAnimatorBool(std::string_view name, bool value) {
  if (_animator) _animator->SetBool(name, value);
}

bool Character::AnimatorBool(std::string_view name) const { return _animator && _animator->GetBool(name); }

}  // namespace tc
