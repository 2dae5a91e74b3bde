#include "game/world/key_door.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "game/actors/character.h"         // calls up: a carrier opens the door, which closes behind it
#include "game/actors/enemy_controller.h"  // calls up: keys and doors change the race the director watches
#include "game/audio/sound_manager.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/tween/vexa_library.h"
#include "game/world/buried_cover.h"

namespace tc {

namespace {

// The key's own object lasts this long after it was taken; its model rides on by then.
constexpr float kCollectedKeyLifetime = 1.0f;
// A dropped key falls from its carrier to the ground in this long; the carrier that lost it in a
// fight is knocked clear by then, so it does not pick it straight up again.
constexpr float kDropFallTime = 0.3f;
// The door clippers cut the doorway open during the level's first moments only.
constexpr float kDoorwayCutTime = 0.5f;
// How far the leaf sinks below its closed place.
constexpr Vec3 kLeafSink{0, -5, 0};
constexpr Vec3 kKeyholeTurn{0, 180, 0};

// Shares of the door's time base, in the order the opening plays.
constexpr float kKeyInsertShare = 0.3f;
constexpr float kKeyholeTurnShare = 0.3f;
constexpr float kLeafSinkDelayShare = 0.6f;
constexpr float kLeafSinkShare = 0.4f;
constexpr float kKeyLifetimeShare = 1.1f;

}  // namespace

// Key.

void Key::Reflect(TypeBuilder<Key>& t) {
  t.Field("_clipper", &Key::_clipper)
      .Field("_model", &Key::_model)
      .Field("_tutorialArrow", &Key::_tutorialArrow)
      .Field("_hiderMesh", &Key::_hiderMesh)
      .Field("_openCollider", &Key::_openCollider)
      .Field("_collectCollider", &Key::_collectCollider)
      .Field("_idleFx", &Key::_idleFx)
      .Field("_usageFx", &Key::_usageFx)
      .Field("IsAlive", &Key::IsAlive);
}

void Key::OnTriggerEnter(Collider& other) {
  if (!IsAlive || !DigsBuriedOpen(other.GetGameObject())) return;
  IsAlive = false;
  Uncover(*this, {_tutorialArrow, _hiderMesh, _openCollider, _clipper});
  if (_idleFx) _idleFx->Play();
}

void Key::Awake() {
  if (!_model) return;
  _modelRestPosition = _model->GetNode().LocalPosition();
  _modelRestAngles = _model->GetNode().LocalEulerAngles();
}

bool Key::CanBeTaken() const {
  // The taker retags the collect trigger at once; a dropped key still falling counts as lying.
  return !_isCarried && _collectCollider && _collectCollider->GetGameObject().ActiveInHierarchy() &&
         _collectCollider->GetGameObject().CompareTag(tags::kKey);
}

Node* Key::KeyWasCollected() {
  _isCarried = true;
  // No rival runs for a key that is already carried, and the player may have lost its last.
  if (EnemyController* director = EnemyController::Instance.Get()) {
    std::erase(director->Keys, Ref<Key>(this));
    director->RaceChanged();
  }
  if (_idleFx) _idleFx->Stop();
  if (_usageFx) _usageFx->Play();
  if (_collectCollider) _collectCollider->SetEnabled(false);
  _retire = StartRoutine(VexaLibrary::Deactivate(Ref<GameObject>(GetGameObject()), kCollectedKeyLifetime));
  return _model ? &_model->GetNode() : nullptr;
}

void Key::KeyWasDropped(Vec3 where) {
  _isCarried = false;
  _retire.Stop();
  GetGameObject().SetActive(true);
  Node& node = GetNode();
  // On the ground where it fell, at the height the level gave it.
  node.SetPosition(Vec3(where.x, node.Position().y, where.z));
  if (_model) {
    Node& model = _model->GetNode();
    model.SetParent(&node, true);
    StartRoutine(VexaLibrary::LocalSmoothMovement(&model, _modelRestPosition, kDropFallTime));
    StartRoutine(VexaLibrary::RotateLocalEuler(&model, _modelRestAngles, kDropFallTime));
  }
  if (_collectCollider) _collectCollider->GetGameObject().SetTag(std::string(tags::kKey));
  if (_idleFx) _idleFx->Play();
  if (EnemyController* director = EnemyController::Instance.Get()) {
    if (std::find(director->Keys.begin(), director->Keys.end(), Ref<Key>(this)) == director->Keys.end()) {
      director->Keys.emplace_back(*this);
    }
    director->RaceChanged();
  }
  Invoke(&Key::LieOnTheGround, "LieOnTheGround", kDropFallTime);
}

void Key::LieOnTheGround() {
  // Taken again while falling?
  if (_isCarried || !_collectCollider) return;
  _collectCollider->SetEnabled(true);
}

TC_REGISTER_COMPONENT(Key);

// Door.

void Door::Reflect(TypeBuilder<Door>& t) {
  t.Field("_doorContainer", &Door::_doorContainer)
      .Field("_keyHole", &Door::_keyHole)
      .Field("_navObstacle", &Door::_navObstacle)
      .Field("_doorClippers", &Door::_doorClippers)
      .Field("_waitingToCloseCollider", &Door::_waitingToCloseCollider)
      .Field("_checkToOpenCollider", &Door::_checkToOpenCollider)
      .Field("_openSpeedTime", &Door::_openSpeedTime)
      .Field("_whoOpenedMe", &Door::_whoOpenedMe)
      .Field("_currentKey", &Door::_currentKey)
      .Field("_doorClosePos", &Door::_doorClosePos)
      .Field("_isOpened", &Door::_isOpened)
      .Field("_leadsToRoom", &Door::_leadsToRoom);
}

void Door::Start() {
  WarnOfScene(*this, MissingParts());
  if (_doorContainer) _doorClosePos = _doorContainer->LocalPosition();
  // A closed door listens for carriers only; scenes cannot switch a collider off themselves.
  if (_waitingToCloseCollider) _waitingToCloseCollider->SetEnabled(_isOpened);
  if (_checkToOpenCollider) _checkToOpenCollider->SetEnabled(!_isOpened);
  for (const Ref<GameObject>& clipper : _doorClippers) {
    StartRoutine(VexaLibrary::Deactivate(clipper, kDoorwayCutTime));
  }
}

std::string Door::MissingParts() const {
  if (_doorContainer && _checkToOpenCollider && _waitingToCloseCollider) return {};
  return "lacks its leaf or one of its triggers, so it will not move as it should";
}

void Door::OnTriggerEnter(Collider& other) { OfferEntry(other); }

void Door::FixedUpdate() {
  if (_isOpened || !_checkToOpenCollider) return;
  GetEngine().Module<PhysicsWorld>().Touching(*_checkToOpenCollider, _standingInTrigger);
  for (Collider* toucher : _standingInTrigger) {
    if (_isOpened) break;
    if (toucher && toucher->IsActiveAndEnabled()) OfferEntry(*toucher);
  }
}

bool Door::IsOpenedBy(const Character& who) const { return _isOpened && _whoOpenedMe.Get() == &who.GetGameObject(); }

void Door::OfferEntry(Collider& other) {
  if (_isOpened) return;
  // The player's own collider, or a rival's body.
  GameObject& toucher = other.GetGameObject();
  if (!toucher.CompareTag(tags::kPlayer) && !toucher.CompareTag(tags::kEnemyBody)) return;
  Character* opener = toucher.GetComponentInParent<Character>();
  // A body lying in the trigger opens nothing, nor does anyone once the level is decided.
  if (!opener || !opener->CanAct() || !opener->HasKey) return;
  Open(opener->GetGameObject(), opener->GetKeyTransform());
  std::int32_t beyond = opener->Room() + 1;
  TraceEvent(*this, "door", {{"who", TraceName(opener->GetGameObject())}, {"room", beyond}});
  // A rival counts its room as it opens the door; the player counts at the closing trigger, where
  // the directors wake the room beyond.
  if (!opener->IsPlayer()) opener->EnterRoom(beyond);
}

void Door::Open(GameObject& opener, Node* key) {
  const float time = _openSpeedTime;
  _whoOpenedMe = opener;
  _currentKey = key;
  SetOpenState(true);
  if (_currentKey) {
    _currentKey->SetParent(_keyHole.Get(), true);
    StartRoutine(VexaLibrary::LocalLinearMovement(_currentKey, Vec3(0), kKeyInsertShare * time));
    StartRoutine(VexaLibrary::RotateLocalEuler(_currentKey, Vec3(0), kKeyInsertShare * time));
  }
  if (_keyHole) {
    StartRoutine(VexaLibrary::RotateLocalEulerDelay(_keyHole, _keyHole->LocalEulerAngles() + kKeyholeTurn,
                                                    kKeyholeTurnShare * time, kKeyInsertShare * time));
  }
  StartRoutine(VexaLibrary::LocalLinearMovementWithDelay(_doorContainer, _doorClosePos + kLeafSink,
                                                         kLeafSinkShare * time, kLeafSinkDelayShare * time));
  Ref<GameObject> keyObject = _currentKey ? Ref<GameObject>(_currentKey->GetGameObject()) : Ref<GameObject>();
  StartRoutine(VexaLibrary::Deactivate(keyObject, kKeyLifetimeShare * time));
  // A key has gone out of play, and the rooms behind the door are open to everyone.
  if (EnemyController::Instance) EnemyController::Instance->RaceChanged();
}

void Door::CloseDoor(Character& byWhom, Node* keyObject) {
  (void)keyObject;
  if (!IsOpenedBy(byWhom)) return;
  SetOpenState(false);
  StartRoutine(VexaLibrary::LocalSmoothMovement(_doorContainer, _doorClosePos, _openSpeedTime));
  // Who is on which side is plain once the leaf is up and has pushed out whoever stood under it.
  if (EnemyController::Instance) EnemyController::Instance->RaceChanged(_openSpeedTime);
  if (SoundManager::Instance) SoundManager::Instance->DoorCloseAt(GetNode().Position());
}

void Door::SetOpenState(bool opened) {
  _isOpened = opened;
  if (_waitingToCloseCollider) _waitingToCloseCollider->SetEnabled(opened);
  if (_checkToOpenCollider) _checkToOpenCollider->SetEnabled(!opened);
  // Agents may use the doorway exactly while the leaf is down or on its way.
  if (_navObstacle) _navObstacle->SetEnabled(!opened);
}

TC_REGISTER_COMPONENT(Door);

}  // namespace tc
