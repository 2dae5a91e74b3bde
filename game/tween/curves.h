// Tween curves: linear, smooth (smoothstep twice) and shortest-angle interpolation, all clamped,
// and the arc a thrown thing follows between two points.
#pragma once

#include <cmath>

#include "engine/core/math.h"

namespace tc {

enum class Curve { Linear, Smooth, Angle };

inline float Clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }

// s(s(f)) with s(x) = 3x² − 2x³: a slower start and end than one smoothstep.
inline float SmoothEase(float f) {
  float x = Clamp01(f);
  x = x * x * (3 - 2 * x);
  return x * x * (3 - 2 * x);
}

// The turn from one angle to another the shorter way, in (−180, 180].
inline float ShortAngleDelta(float from, float to) {
  float d = (to - from) - 360.0f * std::floor((to - from) / 360.0f);
  d = d < 0 ? 0 : (d > 360 ? 360 : d);
  return d > 180 ? d - 360 : d;
}

// From a to b at fraction f of the way along the curve. From f = 1 on, the linear and smooth
// curves give b itself (not a + (b − a) × 1, which can miss it by a rounding step), so a tween
// that ends on its value test really ends.
template <class V>
V Interpolate(Curve curve, const V& a, const V& b, float f) {
  if (curve == Curve::Angle) {
    V result = a;
    float c = Clamp01(f);
    if constexpr (std::is_same_v<V, float>) {
      result = a + ShortAngleDelta(a, b) * c;
    } else {
      for (int i = 0; i < V::length(); ++i) result[i] = a[i] + ShortAngleDelta(a[i], b[i]) * c;
    }
    return result;
  }
  if (f >= 1) return b;
  if (f <= 0) return a;
  float e = curve == Curve::Smooth ? SmoothEase(f) : f;
  return a + (b - a) * e;
}

// The point on the arc from start to end that rises `height` above the straight line at the
// middle: x and z run linearly (clamped), y adds 4 × height × f × (1 − f) with f unclamped, so a
// fraction past 1 dips below the line.
Vec3 Parabola(Vec3 start, Vec3 end, float height, float fraction);

}  // namespace tc
