// ArcherPost: a post on open floor that looses an arrow every few seconds at the nearest character
// in range; an arrow landing near a character costs it a level.
#pragma once

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Enemy;
class FlyingArrow;

class ArcherPost : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ArcherPost>& t);

  float Range() const { return _range; }
  float Period() const { return _period; }
  // Where the arrow in flight comes down: the target's feet when it was loosed.
  std::optional<Vec3> AimPoint() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  // The nearest live character (the player or a rival) within range, if any.
  std::optional<Vec3> NearestTarget() const;
  void Loose(Vec3 target);
  // The arrow came down at `where`: every character within the hit distance loses a level.
  void ArrowLanded(Vec3 where);

  // Scene settings.
  float _range = 8;
  float _period = 3;
  float _hitDistance = 1.5f;
  Ref<FlyingArrow> _arrow;
  // Where arrows are loosed from.
  Ref<Node> _bow;
  // A marker the arrow flies to, placed at the target's feet when it is loosed.
  Ref<Node> _aimPoint;

  // Running state.
  float _sinceShot = 0;
  bool _arrowInFlight = false;
};

}  // namespace tc
