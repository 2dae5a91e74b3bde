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
  // `depth` is the walls' height.
  void Rebuild(const IntPolygons& inPolygons, const BlockSimplification& simplification, float width, float height,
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

 private:
  void BuildFace(float width, float height);
  void BuildWalls(float depth);
  void BuildFaceNormals();

  IntPolygons _polygons;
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
