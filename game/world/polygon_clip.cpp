#include "game/world/polygon_clip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tc {

namespace {

// The library rounds the corners where a cut crosses an outline to whole units, so ground cut away
// a moment ago may still stand this far inside the shape that cut it.
constexpr double kRoundingMargin = 1;

// Points relative to the clip's first corner: both a clip and the block outlines near it are small
// beside what a double holds exactly.
struct Point {
  double x;
  double y;
};

double Cross(Point origin, Point a, Point b) {
  return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x);
}

// A clip side as the inequality a·x + b·y <= limit that the points on or outside it (or inside by
// less than the rounding margin) meet: written once per clip, tested against many ground edges.
struct OuterSide {
  double a;
  double b;
  double limit;
  bool Holds(Point p) const { return a * p.x + b * p.y <= limit; }
};

// The clip's corners and sides, kept between calls: a clip is tested against several blocks
// every frame.
struct ConvexClip {
  std::vector<Point> corners;
  std::vector<OuterSide> sides;
  IntPolygon source;
  IntPoint origin;
  // The corners' bounds, in integer points: most ground edges are told apart by these alone.
  ClipperLib::cInt left = 0, bottom = 0, right = 0, top = 0;
  // A point well inside: the mean of the corners of a convex polygon.
  Point middle{0, 0};
  bool hasInside = false;

  // Takes `clip` (of three corners or more) and says whether it has an inside at all.
  bool Set(const IntPolygon& clip) {
    // The same clip is tested against every block it may touch.
    if (clip == source) return hasInside;
    source = clip;
    origin = clip[0];
    double area = PolygonClip::SignedArea(clip);
    hasInside = area != 0;
    // The inside lies left of each side for a counter-clockwise clip, right for a clockwise one.
    double turn = area > 0 ? 1 : -1;
    corners.clear();
    sides.clear();
    for (const IntPoint& p : clip) corners.push_back(Relative(p));
    left = right = origin.X;
    bottom = top = origin.Y;
    for (const IntPoint& p : clip) {
      left = std::min(left, p.X);
      right = std::max(right, p.X);
      bottom = std::min(bottom, p.Y);
      top = std::max(top, p.Y);
    }
    middle = {0, 0};
    Point previous = corners.back();
    for (Point corner : corners) {
      // turn × cross(corner − previous, x − previous) is how far inside x lies, times the length.
      double dx = corner.x - previous.x, dy = corner.y - previous.y;
      double length = std::sqrt(dx * dx + dy * dy);
      sides.push_back(
          OuterSide{-turn * dy, turn * dx, kRoundingMargin * length - turn * (dy * previous.x - dx * previous.y)});
      middle = {middle.x + corner.x, middle.y + corner.y};
      previous = corner;
    }
    double count = static_cast<double>(corners.size());
    middle = {middle.x / count, middle.y / count};
    return hasInside;
  }

  Point Relative(const IntPoint& p) const {
    return {static_cast<double>(p.X - origin.X), static_cast<double>(p.Y - origin.Y)};
  }

  // Whether the segment a–b lies beside the clip's bounds, touching them at most.
  bool Beside(const IntPoint& a, const IntPoint& b) const {
    // Without branches: a block's edges fall either way, past any guess.
    return (std::max(a.X, b.X) <= left) | (std::min(a.X, b.X) >= right) | (std::max(a.Y, b.Y) <= bottom) |
           (std::min(a.Y, b.Y) >= top);
  }

  // Whether the segment a–b, not beside the bounds, runs into the inside, deeper than the
  // rounding margin. A segment and a convex polygon are apart exactly when one of the polygon's
  // sides, or the segment's own line, has them on opposite sides.
  bool Entered(Point a, Point b) const {
    for (const OuterSide& side : sides) {
      if (side.Holds(a) && side.Holds(b)) return false;
    }
    double mostLeft = std::numeric_limits<double>::lowest(), mostRight = std::numeric_limits<double>::max();
    for (Point corner : corners) {
      double side = Cross(a, b, corner);
      mostLeft = std::max(mostLeft, side);
      mostRight = std::min(mostRight, side);
    }
    // Corners on one side only need no margin to tell.
    if (mostLeft <= 0 || mostRight >= 0) return false;
    double margin = kRoundingMargin * std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    return mostLeft > margin && mostRight < -margin;
  }
};

// The winding number of `ground` around `c`, counting each crossing of the ray to the right.
int WindingAround(const IntPolygons& ground, const ConvexClip& clip, Point c) {
  int winding = 0;
  for (const IntPolygon& outline : ground) {
    for (size_t i = 0; i < outline.size(); ++i) {
      Point a = clip.Relative(outline[i]);
      Point b = clip.Relative(outline[(i + 1) % outline.size()]);
      double side = Cross(a, b, c);
      if (a.y <= c.y && b.y > c.y && side > 0) ++winding;
      if (a.y > c.y && b.y <= c.y && side < 0) --winding;
    }
  }
  return winding;
}

PolygonClip::LibraryCallObserver libraryCallObserver = nullptr;

// Tells the observer, if any, of one stay in the library.
class LibraryCall {
 public:
  LibraryCall() {
    if (libraryCallObserver) libraryCallObserver(true);
  }
  ~LibraryCall() {
    if (libraryCallObserver) libraryCallObserver(false);
  }
  LibraryCall(const LibraryCall&) = delete;
  LibraryCall& operator=(const LibraryCall&) = delete;
};

}  // namespace

void PolygonClip::ObserveLibraryCalls(LibraryCallObserver observer) { libraryCallObserver = observer; }

void PolygonClip::Difference(const IntPolygons& subject, const IntPolygon& clip, IntPolygons& result) {
  LibraryCall inLibrary;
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

bool PolygonClip::ConvexOverlaps(const IntPolygon& clip, const IntPolygons& ground) {
  thread_local ConvexClip convex;
  if (clip.size() < 3 || !convex.Set(clip)) return false;
  // The ground's bounds, gathered on the way: most blocks a cut is tested against lie beside it.
  ClipperLib::cInt left = std::numeric_limits<ClipperLib::cInt>::max(), bottom = left;
  ClipperLib::cInt right = std::numeric_limits<ClipperLib::cInt>::lowest(), top = right;
  for (const IntPolygon& outline : ground) {
    if (outline.empty()) continue;
    const IntPoint* previous = &outline.back();
    for (const IntPoint& corner : outline) {
      left = std::min(left, corner.X);
      right = std::max(right, corner.X);
      bottom = std::min(bottom, corner.Y);
      top = std::max(top, corner.Y);
      if (!convex.Beside(*previous, corner) && convex.Entered(convex.Relative(*previous), convex.Relative(corner)))
        return true;
      previous = &corner;
    }
  }
  // No outline runs through the inside, so it lies wholly in the ground or wholly out of it, and
  // a point beyond the ground's bounds is out of it.
  Point middle = convex.middle;
  if (right < left) return false;
  Point lower = convex.Relative(IntPoint(left, bottom)), upper = convex.Relative(IntPoint(right, top));
  if (middle.x < lower.x || middle.x > upper.x || middle.y < lower.y || middle.y > upper.y) return false;
  return WindingAround(ground, convex, middle) != 0;
}

}  // namespace tc
