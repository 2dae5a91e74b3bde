#include "game/world/block_simplification.h"

#include <cmath>
#include <utility>

#include "engine/core/list_room.h"

namespace tc {

void BlockSimplification::SetBounds(int x, int y, int columns, int rows, std::int64_t blockSizeScaled) {
  std::int64_t s = blockSizeScaled;
  currentLowerPoint = IntPoint(s * (x > 0 ? x : -1), s * (y > 0 ? y : -1));
  currentUpperPoint = IntPoint(s * (x == columns - 1 ? columns + 1 : x + 1), s * (y == rows - 1 ? rows + 1 : y + 1));
}

// Both tests run for every point of every rebuilt polygon, and which points lie on the bounds
// follows no pattern: they decide without branches.
int BlockSimplification::EdgeMaskOf(const IntPoint& point) const {
  return (point.X == currentLowerPoint.X ? kLowerX : 0) | (point.X == currentUpperPoint.X ? kUpperX : 0) |
         (point.Y == currentLowerPoint.Y ? kLowerY : 0) | (point.Y == currentUpperPoint.Y ? kUpperY : 0);
}

bool BlockSimplification::IsOffEdges(const IntPoint& point) const {
  return (point.X - currentLowerPoint.X > epsilon) & (point.Y - currentLowerPoint.Y > epsilon) &
         (currentUpperPoint.X - point.X > epsilon) & (currentUpperPoint.Y - point.Y > epsilon);
}

std::optional<IntPolygon> BlockSimplification::Execute(const IntPolygon& inPolygon,
                                                       std::vector<WallChainPoints>& outEdges) const {
  IntPolygon simplified;
  std::vector<WallChainPoints> noSpares;
  if (!ExecuteInto(inPolygon, simplified, outEdges, noSpares)) return std::nullopt;
  return simplified;
}

bool BlockSimplification::ExecuteInto(const IntPolygon& inPolygon, IntPolygon& simplified,
                                      std::vector<WallChainPoints>& outEdges,
                                      std::vector<WallChainPoints>& spareChains) const {
  if (!SimplifyInto(inPolygon, simplified)) return false;
  CollectWallChains(simplified, outEdges, spareChains);
  return true;
}

bool BlockSimplification::SimplifyInto(const IntPolygon& inPolygon, IntPolygon& simplified) const {
  if (inPolygon.size() < 2) return false;
  // Kept between calls, as a block is rebuilt every frame something digs in it.
  thread_local std::vector<char> removed;
  removed.assign(inPolygon.size(), 0);
  if (epsilon > 0) MarkRemoved(inPolygon, removed);
  simplified.clear();
  ReserveWithRoom(simplified, inPolygon.size());
  for (size_t i = 0; i < inPolygon.size(); ++i) {
    if (!removed[i]) simplified.push_back(inPolygon[i]);
  }
  return true;
}

// Ramer–Douglas–Peucker over the open chain from the first point to the last, with an explicit
// stack of spans. Only points off the block's edges may go.
void BlockSimplification::MarkRemoved(const IntPolygon& polygon, std::vector<char>& removed) const {
  thread_local std::vector<std::pair<size_t, size_t>> spans;
  spans.assign(1, {0, polygon.size() - 1});
  while (!spans.empty()) {
    auto [first, last] = spans.back();
    spans.pop_back();
    if (last - first < 2) continue;
    double x1 = static_cast<double>(polygon[first].X), y1 = static_cast<double>(polygon[first].Y);
    double dx = static_cast<double>(polygon[last].X) - x1, dy = static_cast<double>(polygon[last].Y) - y1;
    double length = std::sqrt(dx * dx + dy * dy);
    size_t farthest = first;
    double farthestDistance = -1;
    // Only a larger cross product can give a larger distance, so the division runs for those alone.
    double farthestCross = -1;
    for (size_t i = first + 1; i < last; ++i) {
      double px = static_cast<double>(polygon[i].X) - x1, py = static_cast<double>(polygon[i].Y) - y1;
      // Do the span's ends coincide? Then the line is a point, and distance is to that point.
      if (!(length > 0)) {
        double distance = std::sqrt(px * px + py * py);
        if (distance > farthestDistance) {
          farthestDistance = distance;
          farthest = i;
        }
        continue;
      }
      double cross = std::abs(-dy * px + dx * py);
      if (!(cross > farthestCross)) continue;
      double distance = cross / length;
      if (distance > farthestDistance) {
        farthestDistance = distance;
        farthestCross = cross;
        farthest = i;
      }
    }
    if (farthestDistance > static_cast<double>(epsilon)) {
      spans.emplace_back(farthest, last);
      spans.emplace_back(first, farthest);
      continue;
    }
    for (size_t i = first + 1; i < last; ++i) {
      if (IsOffEdges(polygon[i])) removed[i] = 1;
    }
  }
}

void BlockSimplification::CollectWallChains(const IntPolygon& polygon, std::vector<WallChainPoints>& outEdges,
                                            std::vector<WallChainPoints>& spareChains) const {
  size_t count = polygon.size();
  if (count == 0) return;
  // A chain runs over points first..last of the polygon, where point `count` is the first again;
  // only runs of two points or more are walls, and only they take a list (a spare when there is one).
  auto addChain = [&](size_t first, size_t last) {
    if (last - first < 1) return;
    if (spareChains.empty()) {
      outEdges.emplace_back();
    } else {
      outEdges.push_back(std::move(spareChains.back()));
      spareChains.pop_back();
      outEdges.back().clear();
    }
    WallChainPoints& chain = outEdges.back();
    ReserveWithRoom(chain, last - first + 1);
    for (size_t j = first; j <= last; ++j) chain.push_back(VectorEx::ToVector2(polygon[j == count ? 0 : j]));
  };
  size_t first = 0;
  int firstMask = EdgeMaskOf(polygon.front());
  int previousMask = EdgeMaskOf(polygon.back());
  for (size_t j = 0; j < count; ++j) {
    int mask = j == 0 ? firstMask : EdgeMaskOf(polygon[j]);
    // Does the edge into j run along a block bound? Then no wall there: the chain before j ends.
    if (mask & previousMask) {
      if (j > 0) addChain(first, j - 1);
      first = j;
    }
    previousMask = mask;
  }
  if (previousMask & firstMask) {
    addChain(first, count - 1);
    first = count;
  }
  addChain(first, count);
}

}  // namespace tc
