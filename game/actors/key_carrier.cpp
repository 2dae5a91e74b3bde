#include "game/actors/key_carrier.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/node.h"
#include "game/actors/enemy_controller.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/tween/vexa_library.h"
#include "game/world/key_door.h"

namespace tc {

namespace {

constexpr float kCarryEase = 0.3f;

// Who holds which key decides whether the player can still get one.
void TellTheRaceItChanged() {
  if (EnemyController::Instance) EnemyController::Instance->RaceChanged();
}

}  // namespace

void KeyCarrier::TakeKey(GameObject& collider) {
  // Retagged first, so a character touching it in the same step passes it by.
  collider.SetTag(std::string(tags::kUntagged));
  Key* key = collider.GetComponentInParent<Key>();
  Hold(key ? key->KeyWasCollected() : nullptr, key);
  TraceEvent(*this, "key", {{"who", TraceName(GetGameObject())}});
}

void KeyCarrier::WinKeyFrom(KeyCarrier& loser) {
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

void KeyCarrier::KeyHandedIn() {
  LetGo();
  TellTheRaceItChanged();
}

void KeyCarrier::DropKey() {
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

void KeyCarrier::Hold(Node* model, Key* key) {
  _keyObject = model;
  _carriedKey = key;
  HasKey = true;
  if (!model) return;
  model->SetParent(_keyParent.Get(), true);
  _carryMove = StartRoutine(VexaLibrary::LocalSmoothMovement(model, Vec3(0), kCarryEase));
  _carryTurn = StartRoutine(VexaLibrary::RotateLocalEuler(model, Vec3(0), kCarryEase));
}

void KeyCarrier::LetGo() {
  // Whoever has the model now moves it.
  _carryMove.Stop();
  _carryTurn.Stop();
  _keyObject = nullptr;
  _carriedKey = nullptr;
  HasKey = false;
}

}  // namespace tc
