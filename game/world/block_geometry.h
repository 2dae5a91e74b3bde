// BlockGeometry: what one terrain block is made of after a rebuild — its simplified polygons,
// wall chains, and the face and wall mesh data built from them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "game/world/block_simplification.h"
#include "game/world/vector_ex.h"

namespace tc {

// The lists a rebuild works in: the simplified polygons before they are compared with the
// block's, and the mesh data for the block to copy into its mesh. The blocks of a grid share one
// set, since each copies them out straight after its rebuild: a block first cut then needs no
// room of its own, and untouched blocks keep none.
struct BlockBuildLists {
  IntPolygons simplified;
  std::vector<double> signedAreas;
  std::vector<Vec3> vertices;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> triangles;
  std::vector<Vec3> normals;
};

class BlockGeometry {
 public:
  // Replaces everything from `inPolygons`, simplified with `simplification` (whose bounds must be
  // the block's). `width` and `height` are the grid's, for the face's texture coordinates;
  // `depth` is the walls' height. False, and nothing rebuilt, when the simplified polygons are
  // the ones the block has and the slab is the same.
  bool Rebuild(const IntPolygons& inPolygons, const BlockSimplification& simplification, float width, float height,
               float depth);
  // Rebuilds in `lists` from now on rather than in lists of the geometry's own; they must outlive it.
  void ShareBuildLists(BlockBuildLists& lists) { _sharedLists = &lists; }

  const IntPolygons& Polygons() const { return _polygons; }
  const std::vector<WallChainPoints>& WallChains() const { return _wallChains; }
  // The mesh data of the last rebuild in the build lists: with shared lists, valid until another
  // block rebuilds in them.
  const std::vector<Vec3>& Vertices() const { return Lists().vertices; }
  const std::vector<Vec2>& Uv() const { return Lists().uv; }
  // Face triangles first, then the walls'.
  const std::vector<std::uint32_t>& Triangles() const { return Lists().triangles; }
  // The normals Mesh::RecalculateNormals gives these triangles, worked out from what is known of
  // them (a flat face, flat wall quads) rather than triangle by triangle.
  const std::vector<Vec3>& Normals() const { return Lists().normals; }
  int FaceTriangleCount() const { return _faceTriangleCount; }

  // The summed area of the face triangles, in grid units squared.
  double FaceArea() const { return _faceArea; }
  // The area of the material the polygons describe: outer boundaries less holes.
  double PolygonArea() const;
  // The polygons' signed areas summed, in integer units squared: holes wind against their
  // outlines, so its size is the net area in either winding.
  double SignedAreaSum() const { return _signedAreaSum; }
  // Whether the polygons' bounds share some inside with `box`: ground that only touches a shape's
  // box, or lies beside it, loses nothing to the shape. Read from the block itself, without a walk
  // over its polygons.
  bool BoundsOverlap(const IntBox& box) const { return _bounds.Overlaps(box); }

 private:
  BlockBuildLists& Lists() { return _sharedLists ? *_sharedLists : _ownLists; }
  const BlockBuildLists& Lists() const { return _sharedLists ? *_sharedLists : _ownLists; }
  // Simplifies into `_polygons`; false when that leaves them as they were.
  bool Simplify(const IntPolygons& inPolygons, const BlockSimplification& simplification);
  void MeasureAreas();
  void MeasureBounds();
  void BuildFace(float width, float height);
  void BuildFaceNormals();
  void BuildWalls(float depth);
  double MeasureFaceArea() const;

  IntPolygons _polygons;
  std::vector<WallChainPoints> _wallChains;
  // The last rebuild's chain lists, emptied, for the next one to fill.
  std::vector<WallChainPoints> _spareChains;
  double _signedAreaSum = 0;
  // The polygons' bounds; empty without polygons.
  IntBox _bounds;
  double _faceArea = 0;
  int _faceTriangleCount = 0;
  // The slab the last rebuild was for; none before the first.
  bool _built = false;
  float _width = 0;
  float _height = 0;
  float _depth = 0;
  BlockBuildLists* _sharedLists = nullptr;
  BlockBuildLists _ownLists;
};

}  // namespace tc
