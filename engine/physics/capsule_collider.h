// CapsuleCollider: an upright capsule (a cylinder with round caps) around the collider's centre.
#pragma once

#include "engine/physics/collider.h"

namespace tc {

class CapsuleCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("_radius", &CapsuleCollider::_radius).Field("_height", &CapsuleCollider::_height);
  }

  float Radius() const { return _radius; }
  void SetRadius(float radius);
  // The whole height, caps included; never less than the diameter.
  float Height() const { return _height; }
  void SetHeight(float height);

 protected:
  void BuildWorldShape(WorldShape& shape) const override;

 private:
  float _radius = 0.5f;
  float _height = 2;
};

}  // namespace tc
