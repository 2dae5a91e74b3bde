// Mesh: vertices, texture coordinates, triangles and normals, with a version the renderer watches.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace tc {

// Triangles list three vertex indices each; a front face winds clockwise seen from the side it
// faces, so its normal is cross(b - a, c - a) in our left-handed space.
class Mesh {
 public:
  Mesh();

  const std::vector<Vec3>& Vertices() const { return _vertices; }
  const std::vector<Vec2>& Uv() const { return _uv; }
  const std::vector<std::uint32_t>& Triangles() const { return _triangles; }
  const std::vector<Vec3>& Normals() const { return _normals; }

  // Each setter takes its list over, or copies it into the room the mesh already has: a mesh
  // rebuilt every frame from lists kept elsewhere then allocates nothing once warmed up.
  // Drops the triangles when some of them name vertices that are no longer there.
  void SetVertices(std::vector<Vec3>&& vertices);
  void SetVertices(const std::vector<Vec3>& vertices);
  void SetUv(std::vector<Vec2>&& uv);
  void SetUv(const std::vector<Vec2>& uv);
  // Indices must name existing vertices; a list that does not is refused (false) and the mesh stays.
  bool SetTriangles(std::vector<std::uint32_t>&& triangles);
  bool SetTriangles(const std::vector<std::uint32_t>& triangles);
  void SetNormals(std::vector<Vec3>&& normals);
  void SetNormals(const std::vector<Vec3>& normals);
  // Area-weighted face normals, summed per vertex and normalised; a vertex no triangle uses gets up.
  void RecalculateNormals();
  void Clear();

  // Blend shapes: per-vertex position offsets, weighted 0 to 100 by a skinned mesh renderer.
  int BlendShapeCount() const { return static_cast<int>(_blendShapes.size()); }
  void AddBlendShape(std::string name, std::vector<Vec3> deltas);
  const std::string& BlendShapeName(int index) const { return _blendShapes.at(static_cast<size_t>(index)).name; }
  const std::vector<Vec3>& BlendShapeDeltas(int index) const {
    return _blendShapes.at(static_cast<size_t>(index)).deltas;
  }

  // Raised on every change, and unique across all meshes of the run, so a renderer that keeps
  // (mesh, version) pairs re-uploads exactly the meshes that were rebuilt.
  std::uint64_t Version() const { return _version; }

  std::string name;

 private:
  struct BlendShape {
    std::string name;
    std::vector<Vec3> deltas;
  };

  void Touch();
  void DropTrianglesPastTheVertices();
  bool NamesOnlyOurVertices(const std::vector<std::uint32_t>& triangles) const;

  std::vector<Vec3> _vertices;
  std::vector<Vec2> _uv;
  std::vector<std::uint32_t> _triangles;
  std::vector<Vec3> _normals;
  std::vector<BlendShape> _blendShapes;
  std::uint64_t _version = 0;
};

}  // namespace tc
