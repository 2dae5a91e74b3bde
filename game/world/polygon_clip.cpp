#include "game/world/polygon_clip.h"

namespace tc {

void PolygonClip::Difference(const IntPolygons& subject, const IntPolygon& clip, IntPolygons& result) {
  result.clear();
  // One clipper for every cut: cleared, it forgets the last cut but keeps its lists' room, and a
  // level cuts several blocks every frame.
  thread_local ClipperLib::Clipper clipper;
  clipper.Clear();
  clipper.AddPaths(subject, ClipperLib::ptSubject, true);
  clipper.AddPath(clip, ClipperLib::ptClip, true);
  clipper.Execute(ClipperLib::ctDifference, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  clipper.Clear();
}

}  // namespace tc
