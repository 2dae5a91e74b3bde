/*
 * Works out a box's eight corners in its node's own space, then takes each through the node's
 * transform.
 */
#include "engine/nav/nav_geometry.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"

namespace tc {

TC_REGISTER_COMPONENT(NavGeometry);

void NavGeometry::WorldCorners(Vec3 (&corners)[8]) const {
  Vec3 center = _center;
  Vec3 size = _size;
  if (size == Vec3(0)) {
    const auto* box = GetGameObject().GetComponent<BoxCollider>();
    // The collider's center replaces _center too, so a center set without a size is ignored.
    center = box ? box->Center() : Vec3(0);
    size = box ? box->Size() : Vec3(1);
  }
  // With abs, a negative size still gives the lower corners first.
  Vec3 half = glm::abs(size) * 0.5f;
  int i = 0;
  for (float y : {-half.y, half.y}) {
    for (Vec2 xz : {Vec2(-half.x, -half.z), Vec2(half.x, -half.z), Vec2(half.x, half.z), Vec2(-half.x, half.z)}) {
      corners[i++] = GetNode().TransformPoint(center + Vec3(xz.x, y, xz.y));
    }
  }
}

}  // namespace tc
