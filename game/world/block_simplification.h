// BlockSimplification: thins a block's polygon with a tolerance while pinning every point on the
// block's inner sides, and finds the polygon's wall chains.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "game/world/vector_ex.h"

namespace tc {

// A polyline in grid units; a closed loop repeats its first point at the end.
using WallChainPoints = std::vector<Vec2>;

class BlockSimplification {
 public:
  // Which of the bounds a point lies on.
  enum EdgeMask : int { kLowerX = 1, kUpperX = 2, kLowerY = 4, kUpperY = 8 };

  // The bounds for cell (x, y) of a grid of `columns` × `rows` blocks of `blockSizeScaled`. Inner
  // block sides lie exactly on them; the grid's outer sides lie one block inside them, so that a
  // neighbour's side is never moved while the outer border is simplified like any cut edge.
  void SetBounds(int x, int y, int columns, int rows, std::int64_t blockSizeScaled);

  // None for a polygon of fewer than two points. Appends the polygon's wall chains to `outEdges`.
  std::optional<IntPolygon> Execute(const IntPolygon& inPolygon, std::vector<WallChainPoints>& outEdges) const;
  // The same into `simplified` (false for fewer than two points), building new chains in lists
  // taken from `spareChains` when it has any: a block rebuilt every frame keeps its room.
  bool ExecuteInto(const IntPolygon& inPolygon, IntPolygon& simplified, std::vector<WallChainPoints>& outEdges,
                   std::vector<WallChainPoints>& spareChains) const;
  // The two halves of ExecuteInto: the thinned polygon alone (false for fewer than two points),
  // and the wall chains of a thinned polygon.
  bool SimplifyInto(const IntPolygon& inPolygon, IntPolygon& simplified) const;
  void CollectWallChains(const IntPolygon& polygon, std::vector<WallChainPoints>& outEdges,
                         std::vector<WallChainPoints>& spareChains) const;

  int EdgeMaskOf(const IntPoint& point) const;
  bool IsOffEdges(const IntPoint& point) const;

  // Tolerance in integer units; 0 keeps every point.
  std::int64_t epsilon = 0;
  IntPoint currentLowerPoint;
  IntPoint currentUpperPoint;

 private:
  void MarkRemoved(const IntPolygon& polygon, std::vector<char>& removed) const;
};

}  // namespace tc
