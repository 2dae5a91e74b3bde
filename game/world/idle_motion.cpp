/*
 * Computes the pose afresh from the animator's state time and the rest pose saved in Start, so no
 * drift builds up.
 */
#include "game/world/idle_motion.h"

#include <cmath>

#include "engine/anim/animator.h"

namespace tc {

TC_REGISTER_COMPONENT(IdleMotion);

void IdleMotion::Start() {
  _restPosition = GetNode().LocalPosition();
  _restRotation = GetNode().LocalRotation();
}

void IdleMotion::Update() {
  if (!_animator || !_animator->Enabled()) return;
  float time = _animator->StateTime();
  float bob = std::sin(time * _bobsPerSecond * 2 * 3.14159265f) * _bobHeight;
  GetNode().SetLocalPosition(_restPosition + Vec3(0, bob, 0));
  // Multiplied from the left, the turn is about the parent's y even when the rest pose is tilted.
  GetNode().SetLocalRotation(AngleAxis(time * _degreesPerSecond, axis::Up) * _restRotation);
}

}  // namespace tc
