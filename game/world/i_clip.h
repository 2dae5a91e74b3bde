// IClip: a shape the terrain grid subtracts from its blocks, with the cheap tests that let the
// grid skip blocks the shape cannot touch.
#pragma once

#include "engine/core/math.h"
#include "game/world/vector_ex.h"

namespace tc {

// Grid coordinates: the smallest (u, v) and the largest.
struct ClipBounds {
  Vec2 lowerPoint{0};
  Vec2 upperPoint{0};
};

class IClip {
 public:
  virtual ~IClip() = default;

  // The polygon to subtract, in integer points.
  virtual const IntPolygon& GetVertices() = 0;
  virtual ClipBounds GetBounds() = 0;
  // Whether the shape may touch the block of side `size` centred at `p`.
  virtual bool CheckBlockOverlapping(Vec2 p, float size) = 0;
  // Whether subtracting the shape may take anything from the block's `ground`; a shape that cannot
  // tell says it may.
  virtual bool MayCut(const IntPolygons& ground) {
    (void)ground;
    return true;
  }
};

}  // namespace tc
