// Triangulate: ear clipping of a block's face polygons, on the x and y of their vertices. Face
// polygons wind clockwise; the triangles come out clockwise too.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace tc {

// A polygon's vertices in the vertex array: [begin, end).
struct VertexRange {
  int begin = 0;
  int end = 0;
  int Count() const { return end - begin; }
};

struct Triangulate {
  // One polygon without holes: its clockwise corners are clipped while no other remaining vertex
  // lies strictly inside, within a budget of three steps a vertex.
  static void Execute(const std::vector<Vec3>& vertices, int begin, int end, std::vector<std::uint32_t>& triangles);

  // An outer boundary (clockwise) with the holes inside it (counter-clockwise): each hole is
  // joined to the boundary by a bridge to a vertex it can see, and the single ring that results
  // is ear clipped, so the triangles cover the boundary's area less the holes'.
  static void ExecuteWithHoles(const std::vector<Vec3>& vertices, VertexRange outer,
                               const std::vector<VertexRange>& holes, std::vector<std::uint32_t>& triangles);
};

}  // namespace tc
