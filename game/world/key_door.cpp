#include "game/world/key_door.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/audio/sound_manager.h"
#include "game/flow/game_controller.h"
#include "game/flow/tags.h"
#include "game/flow/trace.h"
#include "game/tween/vexa_library.h"
#include "game/world/buried_cover.h"

namespace tc {

namespace {

// The opening clipper cuts the cavity around the key for this long.
// The key's own object lasts this long after it was taken; its model rides on by then.
constexpr float kCollectedKeyLifetime = 1.0f;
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

bool Key::CanBeTaken() const {
  // The taker retags the collect trigger at once and the key switches it off.
  return _collectCollider && _collectCollider->IsActiveAndEnabled() &&
         _collectCollider->GetGameObject().CompareTag(tags::kKey);
}

Node* Key::KeyWasCollected() {
  // No rival runs for a key that is already carried.
  if (EnemyController::Instance) std::erase(EnemyController::Instance->Keys, Ref<Key>(this));
  if (_idleFx) _idleFx->Stop();
  if (_usageFx) _usageFx->Play();
  if (_collectCollider) _collectCollider->SetEnabled(false);
  StartRoutine(VexaLibrary::Deactivate(Ref<GameObject>(GetGameObject()), kCollectedKeyLifetime));
  return _model ? &_model->GetNode() : nullptr;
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
  if (!_doorContainer || !_checkToOpenCollider || !_waitingToCloseCollider) {
    GetEngine().Log().Warning("Door at " + GetGameObject().Path() +
                              " lacks its leaf or one of its triggers; it will not move as it should");
  }
  if (_doorContainer) _doorClosePos = _doorContainer->LocalPosition();
  // A closed door listens for carriers only; scenes cannot switch a collider off themselves.
  if (_waitingToCloseCollider) _waitingToCloseCollider->SetEnabled(_isOpened);
  if (_checkToOpenCollider) _checkToOpenCollider->SetEnabled(!_isOpened);
  for (const Ref<GameObject>& clipper : _doorClippers) {
    StartRoutine(VexaLibrary::Deactivate(clipper, kDoorwayCutTime));
  }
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

void Door::OfferEntry(Collider& other) {
  if (_isOpened || LevelIsDecided()) return;
  GameObject& toucher = other.GetGameObject();
  if (toucher.CompareTag(tags::kPlayer)) {
    Player* player = Player::Instance.Get();
    if (!player || !player->HasKey) return;
    Open(player->GetGameObject(), player->GetKeyTransform());
    // The player's own count follows at the closing trigger.
    TraceEvent(*this, "door", {{"who", "Player"}, {"room", player->RoomNumber + 1}});
    return;
  }
  if (!toucher.CompareTag(tags::kEnemyBody)) return;
  Enemy* enemy = toucher.GetComponentInParent<Enemy>();
  if (!enemy || !enemy->HasKey) return;
  Open(enemy->GetGameObject(), enemy->GetKeyTransform());
  // A rival counts its room as it opens the door; the player counts at the closing trigger.
  enemy->CurrentRoomNumber += 1;
  TraceEvent(*this, "door", {{"who", TraceName(enemy->GetGameObject())}, {"room", enemy->CurrentRoomNumber}});
  enemy->SetRandomPointTarget();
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
}

void Door::CloseDoor(GameObject& byWhom, Node* keyObject) {
  (void)keyObject;
  if (!_isOpened || _whoOpenedMe.Get() != &byWhom) return;
  SetOpenState(false);
  StartRoutine(VexaLibrary::LocalSmoothMovement(_doorContainer, _doorClosePos, _openSpeedTime));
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
