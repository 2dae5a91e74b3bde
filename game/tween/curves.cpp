#include "game/tween/curves.h"

namespace tc {

Vec3 Parabola(Vec3 start, Vec3 end, float height, float fraction) {
  // A fraction that ran off to infinity (a zero duration) lands on the end point.
  float f = std::isfinite(fraction) ? fraction : 1.0f;
  Vec3 point = Interpolate(Curve::Linear, start, end, f);
  point.y += 4 * height * f * (1 - f);
  return point;
}

}  // namespace tc
