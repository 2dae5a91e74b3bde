// PolygonClip: the one polygon operation the terrain uses — a block's material minus a shape —
// and the test that tells, before any of that work, whether the cut would take anything.
#pragma once

#include "game/world/vector_ex.h"

namespace tc {

struct PolygonClip {
  // `subject` minus `clip`: both closed, both filled by the non-zero rule. `result` receives the
  // outer boundaries (counter-clockwise) and holes (clockwise) as the library returns them.
  static void Difference(const IntPolygons& subject, const IntPolygon& clip, IntPolygons& result);
  // The signed area in integer units squared: positive for counter-clockwise.
  static double SignedArea(const IntPolygon& polygon) { return ClipperLib::Area(polygon); }
  // Whether the inside of the convex polygon `clip` (either winding) shares area with `ground`
  // (non-zero rule), that is whether `Difference` would take anything: an outline of the ground
  // runs into the inside, or the inside lies wholly in the ground. Ground that only touches the
  // clip's outline, or crosses it by less than the library's rounding of a unit, shares nothing.
  static bool ConvexOverlaps(const IntPolygon& clip, const IntPolygons& ground);

  // Told as each difference enters (true) and leaves (false) the polygon library, so a benchmark
  // can tell the library's own allocations from the game's. Null (the default) tells no one.
  using LibraryCallObserver = void (*)(bool entering);
  static void ObserveLibraryCalls(LibraryCallObserver observer);
};

}  // namespace tc
