// PolygonClip: the one polygon operation the terrain uses — a block's material minus a shape.
#pragma once

#include "game/world/vector_ex.h"

namespace tc {

struct PolygonClip {
  // `subject` minus `clip`: both closed, both filled by the non-zero rule. `result` receives the
  // outer boundaries (counter-clockwise) and holes (clockwise) as the library returns them.
  static void Difference(const IntPolygons& subject, const IntPolygon& clip, IntPolygons& result);
  // The signed area in integer units squared: positive for counter-clockwise.
  static double SignedArea(const IntPolygon& polygon) { return ClipperLib::Area(polygon); }
};

}  // namespace tc
