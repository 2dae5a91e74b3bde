// SphereCollider: a ball around the collider's centre; the largest scale axis sizes it.
#pragma once

#include "engine/physics/collider.h"

namespace tc {

class SphereCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("_radius", &SphereCollider::_radius);
  }

  float Radius() const { return _radius; }
  void SetRadius(float radius);

 protected:
  void BuildWorldShape(WorldShape& shape) const override;

 private:
  float _radius = 0.5f;
};

}  // namespace tc
