// ViewFrustum: the space a view-projection shows, as six planes, to tell what cannot be seen.
#pragma once

#include "engine/core/math.h"

namespace tc {

// A sphere around what a mesh covers in the world.
struct BoundingSphere {
  Vec3 centre{0};
  float radius = 0;
};

class ViewFrustum {
 public:
  // From the matrix that takes world points to clip space (depth from -w to w).
  explicit ViewFrustum(const Mat4& viewProjection);

  // False only when the sphere lies wholly outside one of the planes: it cannot show.
  bool MayShow(const BoundingSphere& sphere) const;

 private:
  // Inside where dot(plane.xyz, point) + plane.w >= 0; xyz of unit length.
  Vec4 _planes[6];
};

}  // namespace tc
