// SceneCounter: counts the level scenes that have come up, so a second reload would show.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class SceneCounter : public Behaviour {
 public:
  static inline int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

}  // namespace tc
