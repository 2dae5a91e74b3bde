// BlockGeometry: what one terrain block is made of after a rebuild — its simplified polygons,
// wall chains, and the face and wall mesh data built from them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/world/block_simplification.h"
#include "game/world/vector_ex.h"

namespace tc {

class BlockGeometry {
 public:
  // Replaces everything from `inPolygons`, simplified with `simplification` (whose bounds must be
  // the block's). `width` and `height` are the grid's, for the face's texture coordinates;
  // `depth` is the walls' height. False, and nothing rebuilt, when the simplified polygons are
  // the ones the block has and the slab is the same.
  bool Rebuild(const IntPolygons& inPolygons, const BlockSimplification& simplification, float width, float height,
               float depth);

  const IntPolygons& Polygons() const { return _polygons; }
  const std::vector<WallChainPoints>& WallChains() const { return _wallChains; }
  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec2>& Uv() const { return _uv; }
  // Face triangles first, then the walls'.
  const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
  // The normals Mesh::RecalculateNormals gives these triangles, worked out from what is known of
  // them (a flat face, flat wall quads) rather than triangle by triangle.
  const std::vector<Vec3>& Normals() const { return _normals; }
  int FaceTriangleCount() const { return _faceTriangleCount; }

  // The summed area of the face triangles, in grid units squared.
  double FaceArea() const;
  // The area of the material the polygons describe: outer boundaries less holes.
  double PolygonArea() const;
  // The polygons' signed areas summed, in integer units squared: holes wind against their
  // outlines, so its size is the net area in either winding.
  double SignedAreaSum() const { return _signedAreaSum; }

 private:
  void BuildFace(float width, float height);
  void BuildWalls(float depth);
  void BuildFaceNormals();
  void MeasureAreas();
  // Simplifies into `_polygons`; false when that leaves them as they were.
  bool Simplify(const IntPolygons& inPolygons, const BlockSimplification& simplification);

  IntPolygons _polygons;
  // The next rebuild's polygons, simplified here first to be compared with the block's.
  IntPolygons _simplified;
  // The slab the last rebuild was for; none before the first.
  bool _built = false;
  float _width = 0;
  float _height = 0;
  float _depth = 0;
  // Each polygon's signed area, and their sum.
  std::vector<double> _signedAreas;
  double _signedAreaSum = 0;
  std::vector<WallChainPoints> _wallChains;
  // The last rebuild's chain lists, emptied, for the next one to fill.
  std::vector<WallChainPoints> _spareChains;
  std::vector<Vec3> _vertices;
  std::vector<Vec2> _uv;
  std::vector<std::uint32_t> _triangles;
  std::vector<Vec3> _normals;
  int _faceTriangleCount = 0;
};

}  // namespace tc
