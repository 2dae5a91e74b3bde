// TutorialArrow: a trigger on a tutorial pointer; the player reaching it moves the tutorial on.
#pragma once

#include "engine/core/behaviour.h"

namespace tc {

class TutorialArrow : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace tc
