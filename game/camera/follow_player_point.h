// FollowPlayerPoint: a point that trails the player smoothly, and can jitter for a while; the
// camera follows it rather than the player itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class FollowPlayerPoint : public Behaviour {
 public:
  static void Reflect(TypeBuilder<FollowPlayerPoint>& t);

  // Jitters the point for `time` seconds; a time of 0 or less jitters until follow stops.
  void Shake(float time);
  // The point stops where it is.
  void DisableFollow();

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<Node> _player;
  float _shakeTime = 0;
  bool _isFollow = true;
  bool _isShake = false;
};

}  // namespace tc
