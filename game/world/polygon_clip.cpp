#include "game/world/polygon_clip.h"

namespace tc {

void PolygonClip::Difference(const IntPolygons& subject, const IntPolygon& clip, IntPolygons& result) {
  result.clear();
  ClipperLib::Clipper clipper;
  clipper.AddPaths(subject, ClipperLib::ptSubject, true);
  clipper.AddPath(clip, ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
}

}  // namespace tc
