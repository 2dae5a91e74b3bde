// FinishStand: the stand that holds the crown and hands it to the first character to reach it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class Animator;

class FinishStand : public Behaviour {
 public:
  static void Reflect(TypeBuilder<FinishStand>& t);

  // The crown for the first caller; none for every later one.
  Node* GetCrown();

  bool CrownIsFree() const { return _crownIsFree; }

 private:
  Ref<Animator> _animator;
  Ref<GameObject> _fx;
  Ref<Node> _crownModel;
  bool _crownIsFree = true;
};

}  // namespace tc
