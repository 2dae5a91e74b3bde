/*
 * Builds the world box from the scaled edge lengths, halved; abs keeps the half extents positive
 * under a mirroring, negative scale.
 */
#include "engine/physics/box_collider.h"

namespace tc {

TC_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vec3 size) {
  _size = size;
  ShapeChanged();
}

void BoxCollider::BuildWorldShape(WorldShape& shape) const {
  Placement placement = WorldPlacement();
  Vec3 halfExtents = glm::abs(_size * placement.scale) * 0.5f;
  shape = WorldShape::Box(placement.Apply(Center()), halfExtents, placement.yawDegrees);
}

}  // namespace tc
