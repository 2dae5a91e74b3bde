// FlyingArrow: an arrow that flies along an arc to a target point and plays the bow hit where it
// lands, then switches its own object off.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class FlyingArrow : public Behaviour {
 public:
  static void Reflect(TypeBuilder<FlyingArrow>& t);

  // The arrow comes down this far above its target point.
  static constexpr Vec3 kLandingHeight{0, 1.5f, 0};

  // Starts a flight from where the arrow stands to the target point; `damage` is kept for
  // whoever launched it.
  void StartFlyToTarget(float damage);

  void SetTargetPoint(Node* target) { _targetPoint = target; }
  bool IsFlying() const { return _isFlying; }
  float Damage() const { return _damage; }
  float FlyHeight() const { return _flyHeight; }
  float FlyingTime() const { return _flyingTime; }
  Vec3 StartRotation() const { return _startRotation; }

 protected:
  void Update() override;

 private:
  Ref<Node> _targetPoint;
  Vec3 _startPos{0};
  Vec3 _startRotation{0};
  float _damage = 0;
  float _flyHeight = 3;
  float _flyingTime = 0.6f;
  float _flyingTimer = 0;
  bool _isFlying = false;
};

}  // namespace tc
