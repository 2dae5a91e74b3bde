/*
 * Handles two independent steps of a buried pickup: OnTriggerEnter uncovers it once, with IsAlive
 * as the latch, and UsingBy gives its levels to the character that takes it. UsingBy doesn't
 * consult IsAlive, so taking works on a booster that is still covered.
 */
#include "game/world/booster.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/character.h"  // calls up: whoever takes a booster gains its levels
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/world/buried_cover.h"
#include "game/world/taken_pickup.h"

namespace tc {

void Booster::Reflect(TypeBuilder<Booster>& t) {
  t.Field("_health", &Booster::_health)
      .Field("_model", &Booster::_model)
      .Field("_clipper", &Booster::_clipper)
      .Field("_hiderMesh", &Booster::_hiderMesh)
      .Field("_openCollider", &Booster::_openCollider)
      .Field("_collectCollider", &Booster::_collectCollider)
      .Field("_tutorialArrow", &Booster::_tutorialArrow)
      .Field("_idleFx", &Booster::_idleFx)
      .Field("_usageFx", &Booster::_usageFx);
}

// Reads whether the booster was taken from the collider's tag, since IsAlive only tells whether it
// is buried; an unset collider gives null too.
Node* Booster::CollectPoint() const {
  // A taker retags the collider before taking the booster.
  if (!_collectCollider || !_collectCollider->GetGameObject().CompareTag(tags::kBooster)) return nullptr;
  return &_collectCollider->GetNode();
}

void Booster::OnTriggerEnter(Collider& other) {
  if (!IsAlive) return;
  GameObject& touched = other.GetGameObject();
  // Monsters dig past boosters without opening them.
  if (!touched.CompareTag(tags::kEnemy) && !touched.CompareTag(tags::kPlayer)) return;
  // Cleared before uncovering, so later touches return at the top and the cut starts only once.
  IsAlive = false;
  Uncover(*this, {_tutorialArrow, _hiderMesh, _openCollider, _clipper});
  if (_idleFx) _idleFx->SetActive(true);
}

void Booster::UsingBy(Character& user) {
  FlyToTakerAndSwitchOff(*this, _model, user.GetNode().Position());
  // With the default 2, a user at level 3 is set to 5; the trace reads the level after this call.
  user.SetLevel(user.Level() + _health);
  TraceEvent(*this, "booster",
             {{"who", TraceName(user.GetGameObject())}, {"amount", _health}, {"level", user.Level()}});
}

TC_REGISTER_COMPONENT(Booster);

}  // namespace tc
