/*
 * Builds an upright capsule for the base class's cache, asking for the node's yaw only when the
 * centre is offset.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace tc {

TC_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float radius) {
  _radius = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  _height = height;
  ShapeChanged();
}

void CapsuleCollider::BuildWorldShape(WorldShape& shape) const {
  Placement placement = WorldPlacement(Center() != Vec3(0));
  Vec3 scale = glm::abs(placement.scale);
  Vec3 centre = placement.Apply(Center());
  float radius = _radius * std::max(scale.x, scale.z);
  // Radius 0.5 and height 2 at scale 1 give 0.5; a height below the diameter gives 0, which leaves
  // a ball.
  float halfAxis = std::max(0.0f, _height * scale.y * 0.5f - radius);
  shape = WorldShape::Capsule(Vec2(centre.x, centre.z), centre.y - halfAxis, centre.y + halfAxis, radius);
}

}  // namespace tc
