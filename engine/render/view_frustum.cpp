#include "engine/render/view_frustum.h"

namespace tc {

ViewFrustum::ViewFrustum(const Mat4& viewProjection) {
  // A point is in view where -w <= x, y, z <= w in clip space: each side is a row of the matrix
  // added to or taken from the last.
  auto row = [&viewProjection](int i) {
    return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
  };
  const Vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    _planes[axis * 2] = w + row(axis);
    _planes[axis * 2 + 1] = w - row(axis);
  }
  for (Vec4& plane : _planes) {
    float length = glm::length(Vec3(plane));
    if (length > 0) plane /= length;
  }
}

bool ViewFrustum::MayShow(const BoundingSphere& sphere) const {
  for (const Vec4& plane : _planes) {
    if (glm::dot(Vec3(plane), sphere.centre) + plane.w < -sphere.radius) return false;
  }
  return true;
}

}  // namespace tc
