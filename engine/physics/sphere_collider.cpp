/*
 * Turns a centre and radius into a world-space sphere, and reports radius changes through
 * ShapeChanged.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

namespace tc {

TC_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void SphereCollider::BuildWorldShape(WorldShape& shape) const {
  Placement placement = WorldPlacement(Center() != Vec3(0));
  Vec3 scale = glm::abs(placement.scale);
  // A radius of 0.5 under scale (1, -3, 2) gives 1.5.
  shape = WorldShape::Sphere(placement.Apply(Center()), _radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace tc
