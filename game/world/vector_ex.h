// VectorEx: the terrain's integer points — float grid coordinates scaled by 100000 into 64-bit
// integers, the form the polygon library works in.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "engine/core/math.h"

namespace tc {

using IntPoint = ClipperLib::IntPoint;
using IntPolygon = ClipperLib::Path;
using IntPolygons = ClipperLib::Paths;

struct VectorEx {
  static constexpr std::int64_t float2int64 = 100000;

  // Truncated toward zero, so -0.000004 becomes 0 rather than -1.
  static std::int64_t ToInt(float value) {
    return static_cast<std::int64_t>(static_cast<double>(value) * static_cast<double>(float2int64));
  }
  static float ToFloat(std::int64_t value) {
    return static_cast<float>(static_cast<double>(value) / static_cast<double>(float2int64));
  }
  static IntPoint ToIntPoint(Vec2 point) { return IntPoint(ToInt(point.x), ToInt(point.y)); }
  static Vec2 ToVector2(const IntPoint& point) { return Vec2(ToFloat(point.X), ToFloat(point.Y)); }
};

// The integer box round the points added to it: empty (lower above upper) until one is.
struct IntBox {
  IntPoint lower{std::numeric_limits<ClipperLib::cInt>::max(), std::numeric_limits<ClipperLib::cInt>::max()};
  IntPoint upper{std::numeric_limits<ClipperLib::cInt>::lowest(), std::numeric_limits<ClipperLib::cInt>::lowest()};

  void Add(const IntPolygon& polygon) {
    for (const IntPoint& point : polygon) {
      lower = IntPoint(std::min(lower.X, point.X), std::min(lower.Y, point.Y));
      upper = IntPoint(std::max(upper.X, point.X), std::max(upper.Y, point.Y));
    }
  }
  // Whether the two share some inside: boxes that only touch, or lie side by side, do not.
  bool Overlaps(const IntBox& other) const {
    return lower.X < other.upper.X && other.lower.X < upper.X && lower.Y < other.upper.Y && other.lower.Y < upper.Y;
  }
};

}  // namespace tc
