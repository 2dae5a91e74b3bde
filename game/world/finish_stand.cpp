/*
 * Hands out the crown node once, with _crownIsFree as the latch, and stops the stand's effect and
 * animation.
 */
#include "game/world/finish_stand.h"

#include "engine/anim/animator.h"

namespace tc {

void FinishStand::Reflect(TypeBuilder<FinishStand>& t) {
  t.Field("_animator", &FinishStand::_animator)
      .Field("_fx", &FinishStand::_fx)
      .Field("_crownModel", &FinishStand::_crownModel)
      .Field("_crownIsFree", &FinishStand::_crownIsFree);
}

Node* FinishStand::GetCrown() {
  if (!_crownIsFree) return nullptr;
  // Cleared first, so a later call returns null and touches neither effect nor animator.
  _crownIsFree = false;
  if (_fx) _fx->SetActive(false);
  // The crown stops where the idle animation left it.
  if (_animator) _animator->SetEnabled(false);
  return _crownModel.Get();
}

TC_REGISTER_COMPONENT(FinishStand);

}  // namespace tc
