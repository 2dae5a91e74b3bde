#include "game/world/triangulate.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tc {

namespace {

// Polygons of up to this many corners are triangulated without the sorted list.
constexpr int kMostScannedCorners = 24;

// Positive when c lies left of the line from a to b.
double Cross(const Vec3& a, const Vec3& b, const Vec3& c) {
  return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
         (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool SamePlace(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y; }

// On the same side of all three edges, and on none. The edge from c back to a goes first: in an
// ear it is the cut, and most of the polygon lies beyond it.
bool StrictlyInside(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
  double d3 = Cross(c, a, p);
  if (d3 == 0) return false;
  bool negative = d3 < 0;
  double d1 = Cross(a, b, p);
  if (d1 == 0 || (d1 < 0) != negative) return false;
  double d2 = Cross(b, c, p);
  return d2 != 0 && (d2 < 0) == negative;
}

// Inside or on the border of a clockwise triangle.
bool InsideOrOn(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& p) {
  return Cross(a, b, p) <= 0 && Cross(b, c, p) <= 0 && Cross(c, a, p) <= 0;
}

// Whether segments pq and rs cross at a point inside both, or overlap along a line.
bool SegmentsMeet(const Vec3& p, const Vec3& q, const Vec3& r, const Vec3& s) {
  double d1 = Cross(p, q, r), d2 = Cross(p, q, s), d3 = Cross(r, s, p), d4 = Cross(r, s, q);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  auto onSegment = [](const Vec3& a, const Vec3& b, const Vec3& point) {
    return std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= point.y &&
           point.y <= std::max(a.y, b.y);
  };
  if (d1 == 0 && onSegment(p, q, r) && !SamePlace(r, p) && !SamePlace(r, q)) return true;
  if (d2 == 0 && onSegment(p, q, s) && !SamePlace(s, p) && !SamePlace(s, q)) return true;
  return false;
}

// A polygon's remaining vertices in the order of their x, so the test for a vertex inside a
// candidate ear looks only at those within the ear's reach across x instead of at every vertex:
// a digger crawling along a block's edge leaves rings of hundreds of vertices there.
class SortedByX {
 public:
  void Sort(const std::vector<Vec3>& vertices, int begin, int end) {
    _points.clear();
    for (int i = begin; i < end; ++i) _points.push_back(Point{vertices[i].x, vertices[i].y, i});
    std::sort(_points.begin(), _points.end(), [](const Point& l, const Point& r) { return l.x < r.x; });
  }

  void Remove(const Vec3& vertex, int index) {
    auto point = First(vertex.x);
    while (point != _points.end() && point->index != index) ++point;
    if (point != _points.end()) _points.erase(point);
  }

  // Does a remaining vertex other than the corners lie strictly inside the triangle? None outside
  // its bounding box can: Cross subtracts two rounded products, and rounding never turns the order
  // of two products round, so a sign it finds is the exact sign (float differences are exact in
  // double).
  bool AnyStrictlyInside(const std::vector<Vec3>& vertices, int a, int b, int c) const {
    const Vec3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
    float minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    float minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    for (auto point = First(minX); point != _points.end() && point->x <= maxX; ++point) {
      bool passedOver =
          (point->y < minY) | (point->y > maxY) | (point->index == a) | (point->index == b) | (point->index == c);
      if (passedOver) continue;
      if (StrictlyInside(pa, pb, pc, vertices[point->index])) return true;
    }
    return false;
  }

 private:
  struct Point {
    float x;
    float y;
    int index;
  };

  std::vector<Point>::const_iterator First(float x) const {
    return std::lower_bound(_points.begin(), _points.end(), x, [](const Point& p, float at) { return p.x < at; });
  }

  std::vector<Point> _points;
};

class HoleBridger {
 public:
  HoleBridger(const std::vector<Vec3>& vertices, std::vector<int>& ring) : _vertices(vertices), _ring(ring) {}

  // Splices the hole into the ring at a vertex it can see, past none of `otherHoles` (those not
  // joined yet); false when none can be found.
  bool Bridge(VertexRange hole, const VertexRange* otherHoles, const VertexRange* otherHolesEnd) {
    int rightmost = hole.begin;
    for (int i = hole.begin; i < hole.end; ++i) {
      if (_vertices[i].x > _vertices[rightmost].x) rightmost = i;
    }
    const Vec3& from = _vertices[rightmost];
    int best = -1;
    double bestDistance = 0;
    for (size_t position = 0; position < _ring.size(); ++position) {
      const Vec3& to = _vertices[_ring[position]];
      double distance = Squared(from, to);
      if (best >= 0 && distance >= bestDistance) continue;
      if (!OpensInward(position, from) || Blocked(from, to, hole, otherHoles, otherHolesEnd)) continue;
      best = static_cast<int>(position);
      bestDistance = distance;
    }
    if (best < 0) return false;
    // After the ring's corner come the hole's corners from the rightmost round to it again, then
    // the corner once more: opened up in place, as the ring keeps its room between rebuilds.
    size_t count = static_cast<size_t>(hole.Count());
    auto at = _ring.begin() + best + 1;
    int corner = _ring[static_cast<size_t>(best)];
    at = _ring.insert(at, count + 2, corner);
    for (size_t k = 0; k <= count; ++k)
      at[static_cast<long>(k)] = hole.begin + (rightmost - hole.begin + static_cast<int>(k)) % hole.Count();
    return true;
  }

 private:
  static double Squared(const Vec3& a, const Vec3& b) {
    double dx = static_cast<double>(a.x) - b.x, dy = static_cast<double>(a.y) - b.y;
    return dx * dx + dy * dy;
  }

  // Does a bridge from this ring corner to `target` leave into the ring's inside (clockwise ring:
  // the inside lies right of each edge)?
  bool OpensInward(size_t position, const Vec3& target) const {
    size_t count = _ring.size();
    const Vec3& before = _vertices[_ring[(position + count - 1) % count]];
    const Vec3& corner = _vertices[_ring[position]];
    const Vec3& after = _vertices[_ring[(position + 1) % count]];
    bool rightOfIncoming = Cross(before, corner, target) < 0;
    bool rightOfOutgoing = Cross(corner, after, target) < 0;
    bool convex = Cross(before, corner, after) < 0;
    return convex ? (rightOfIncoming && rightOfOutgoing) : (rightOfIncoming || rightOfOutgoing);
  }

  bool Blocked(const Vec3& from, const Vec3& to, VertexRange hole, const VertexRange* otherHoles,
               const VertexRange* otherHolesEnd) const {
    size_t count = _ring.size();
    for (size_t i = 0; i < count; ++i) {
      if (CrossesEdge(from, to, _vertices[_ring[i]], _vertices[_ring[(i + 1) % count]])) return true;
    }
    if (CrossesLoop(from, to, hole)) return true;
    for (const VertexRange* other = otherHoles; other != otherHolesEnd; ++other) {
      if (CrossesLoop(from, to, *other)) return true;
    }
    return false;
  }

  bool CrossesLoop(const Vec3& from, const Vec3& to, VertexRange loop) const {
    for (int i = loop.begin; i < loop.end; ++i) {
      int next = i + 1 == loop.end ? loop.begin : i + 1;
      if (CrossesEdge(from, to, _vertices[i], _vertices[next])) return true;
    }
    return false;
  }

  // Edges that end where the bridge ends only touch it.
  static bool CrossesEdge(const Vec3& from, const Vec3& to, const Vec3& a, const Vec3& b) {
    bool sharesEnd = SamePlace(a, from) || SamePlace(a, to) || SamePlace(b, from) || SamePlace(b, to);
    if (sharesEnd) {
      // Only an edge lying along the bridge blocks it then.
      return Cross(from, to, a) == 0 && Cross(from, to, b) == 0 && !(SamePlace(a, from) && SamePlace(b, to)) &&
             !(SamePlace(b, from) && SamePlace(a, to)) && SegmentsMeet(from, to, a, b);
    }
    return SegmentsMeet(from, to, a, b);
  }

  const std::vector<Vec3>& _vertices;
  std::vector<int>& _ring;
};

// Clips ears off a clockwise ring of vertex indices, which may visit one place twice (bridges).
void ClipRing(const std::vector<Vec3>& vertices, std::vector<int>& ring, std::vector<std::uint32_t>& triangles) {
  auto emit = [&triangles](int a, int b, int c) {
    triangles.push_back(static_cast<std::uint32_t>(a));
    triangles.push_back(static_cast<std::uint32_t>(b));
    triangles.push_back(static_cast<std::uint32_t>(c));
  };
  size_t position = 0;
  size_t stalled = 0;
  while (ring.size() > 3) {
    size_t count = ring.size();
    position %= count;
    int a = ring[(position + count - 1) % count], b = ring[position], c = ring[(position + 1) % count];
    const Vec3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
    double cross = Cross(pa, pb, pc);
    // A corner without area, or a spike, goes without a triangle.
    bool flat = cross == 0;
    bool ear = cross < 0;
    for (size_t k = 0; ear && k < count; ++k) {
      const Vec3& p = vertices[ring[k]];
      if (SamePlace(p, pa) || SamePlace(p, pb) || SamePlace(p, pc)) continue;
      if (InsideOrOn(pa, pb, pc, p)) ear = false;
    }
    // Has every corner been tried since the last cut? Then take the next convex one regardless:
    // only a ring that rounding has made slightly self-touching gets here.
    bool forced = !ear && !flat && stalled > count && cross < 0;
    if (flat || ear || forced) {
      if (!flat) emit(a, b, c);
      ring.erase(ring.begin() + static_cast<long>(position));
      if (position > 0) --position;
      stalled = 0;
      continue;
    }
    ++position;
    // No convex corner at all: the ring has no area left to cover.
    if (++stalled > 2 * count) return;
  }
  if (ring.size() == 3 && Cross(vertices[ring[0]], vertices[ring[1]], vertices[ring[2]]) < 0) {
    emit(ring[0], ring[1], ring[2]);
  }
}

// Ear clipping on the stack, for a polygon of at most kMostScannedCorners corners: each remaining
// corner links to the next, and the test for a corner inside an ear looks at every remaining one.
void ClipSmallPolygon(const std::vector<Vec3>& vertices, int begin, int n, std::vector<std::uint32_t>& triangles) {
  const Vec3* corner = vertices.data() + begin;
  std::array<int, kMostScannedCorners> next;
  // The corners not clipped yet, in no order (whether one lies inside an ear does not depend on
  // the order they are looked at in), and where each one stands among them.
  std::array<int, kMostScannedCorners> remaining;
  std::array<int, kMostScannedCorners> slotOf;
  for (int i = 0; i < n; ++i) {
    next[static_cast<size_t>(i)] = i + 1 == n ? 0 : i + 1;
    remaining[static_cast<size_t>(i)] = i;
    slotOf[static_cast<size_t>(i)] = i;
  }
  int remainingCount = n;
  auto anyStrictlyInside = [&](int a, int b, int c) {
    const Vec3 &pa = corner[a], &pb = corner[b], &pc = corner[c];
    // Outside the triangle's box nothing lies inside it (the signs Cross finds are exact).
    float minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    float minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    for (int k = 0; k < remainingCount; ++k) {
      int i = remaining[static_cast<size_t>(k)];
      const Vec3& p = corner[i];
      // Told apart without branches: which corners fall in the box is anyone's guess.
      bool passedOver = (p.x < minX) | (p.x > maxX) | (p.y < minY) | (p.y > maxY) | (i == a) | (i == b) | (i == c);
      if (passedOver) continue;
      if (StrictlyInside(pa, pb, pc, p)) return true;
    }
    return false;
  };
  auto clipCorner = [&](int clipped) {
    int slot = slotOf[static_cast<size_t>(clipped)];
    int last = remaining[static_cast<size_t>(remainingCount - 1)];
    remaining[static_cast<size_t>(slot)] = last;
    slotOf[static_cast<size_t>(last)] = slot;
    --remainingCount;
  };
  int a = 0, b = 1, c = 2;
  for (int budget = 3 * n; budget > 0; --budget) {
    bool ear = Cross(corner[a], corner[b], corner[c]) <= 0 && !anyStrictlyInside(a, b, c);
    if (ear) {
      triangles.insert(triangles.end(), {static_cast<std::uint32_t>(begin + a), static_cast<std::uint32_t>(begin + b),
                                         static_cast<std::uint32_t>(begin + c)});
      if (remainingCount == 3) return;
      // a is always the remaining corner before b.
      clipCorner(b);
      next[static_cast<size_t>(a)] = c;
    } else {
      a = b;
    }
    b = c;
    c = next[static_cast<size_t>(c)];
  }
}

}  // namespace

void Triangulate::Execute(const std::vector<Vec3>& vertices, int begin, int end,
                          std::vector<std::uint32_t>& triangles) {
  int n = end - begin;
  if (n < 3) return;
  auto emit = [&triangles](int a, int b, int c) {
    triangles.push_back(static_cast<std::uint32_t>(a));
    triangles.push_back(static_cast<std::uint32_t>(b));
    triangles.push_back(static_cast<std::uint32_t>(c));
  };
  if (n == 3) {
    emit(begin, begin + 1, begin + 2);
    return;
  }
  // Most polygons are a handful of corners: looking at each is cheaper than keeping them sorted.
  if (n <= kMostScannedCorners) {
    ClipSmallPolygon(vertices, begin, n, triangles);
    return;
  }
  // Kept between calls: a block rebuilt every frame allocates nothing once warmed up.
  thread_local std::vector<char> removed;
  thread_local SortedByX remaining;
  removed.assign(static_cast<size_t>(n), 0);
  remaining.Sort(vertices, begin, end);
  auto nextRemaining = [&](int index) {
    do {
      index = index + 1 == end ? begin : index + 1;
    } while (removed[static_cast<size_t>(index - begin)]);
    return index;
  };
  int remainingCount = n;
  int a = begin, b = begin + 1, c = begin + 2;
  for (int budget = 3 * n; budget > 0; --budget) {
    const Vec3 &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
    bool ear = Cross(pa, pb, pc) <= 0 && !remaining.AnyStrictlyInside(vertices, a, b, c);
    if (ear) {
      emit(a, b, c);
      if (remainingCount == 3) return;
      removed[static_cast<size_t>(b - begin)] = 1;
      remaining.Remove(pb, b);
      --remainingCount;
    } else {
      a = b;
    }
    b = c;
    c = nextRemaining(c);
  }
}

void Triangulate::ExecuteWithHoles(const std::vector<Vec3>& vertices, VertexRange outer,
                                   const std::vector<VertexRange>& holes, std::vector<std::uint32_t>& triangles) {
  if (outer.Count() < 3) return;
  // Kept between calls, as the single polygon's lists are.
  thread_local std::vector<int> ring;
  thread_local std::vector<VertexRange> pending;
  ring.clear();
  for (int i = outer.begin; i < outer.end; ++i) ring.push_back(i);
  // Rightmost holes first, so that later bridges can run to the holes already joined.
  pending.clear();
  for (const VertexRange& hole : holes) {
    if (hole.Count() >= 3) pending.push_back(hole);
  }
  auto rightmostX = [&vertices](const VertexRange& range) {
    float best = vertices[range.begin].x;
    for (int i = range.begin; i < range.end; ++i) best = std::max(best, vertices[i].x);
    return best;
  };
  std::sort(pending.begin(), pending.end(),
            [&](const VertexRange& l, const VertexRange& r) { return rightmostX(l) > rightmostX(r); });
  HoleBridger bridger(vertices, ring);
  const VertexRange* end = pending.data() + pending.size();
  for (const VertexRange* hole = pending.data(); hole != end; ++hole) bridger.Bridge(*hole, hole + 1, end);
  ClipRing(vertices, ring, triangles);
}

}  // namespace tc
