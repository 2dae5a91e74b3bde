// IdleMotion: the idle animation of a level object — a slow turn about y and a bob — played while
// its animator is enabled, so switching the animator off freezes it where it is.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/reflection.h"

namespace tc {

class Animator;

class IdleMotion : public Behaviour {
 public:
  static void Reflect(TypeBuilder<IdleMotion>& t) {
    t.Field("_animator", &IdleMotion::_animator)
        .Field("_degreesPerSecond", &IdleMotion::_degreesPerSecond)
        .Field("_bobHeight", &IdleMotion::_bobHeight)
        .Field("_bobsPerSecond", &IdleMotion::_bobsPerSecond);
  }

  void Start() override;
  void Update() override;

 private:
  Ref<Animator> _animator;
  float _degreesPerSecond = 90;
  float _bobHeight = 0.15f;
  float _bobsPerSecond = 1;

  Vec3 _restPosition{0};
  Quat _restRotation{1, 0, 0, 0};
};

}  // namespace tc
