#include "engine/render/mesh.h"

#include <atomic>

#include "engine/core/list_room.h"

namespace tc {

namespace {

// Versions come from one counter so that a mesh made where a destroyed one lived never repeats
// the pair a renderer cached for the old one.
std::uint64_t NextMeshVersion() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Mesh::Mesh() : _version(NextMeshVersion()) {}

void Mesh::Touch() { _version = NextMeshVersion(); }

void Mesh::SetVertices(std::vector<Vec3>&& vertices) {
  _vertices = std::move(vertices);
  DropTrianglesPastTheVertices();
}

void Mesh::SetVertices(const std::vector<Vec3>& vertices) {
  AssignWithRoom(_vertices, vertices);
  DropTrianglesPastTheVertices();
}

void Mesh::DropTrianglesPastTheVertices() {
  // Fewer vertices than the triangles name: those triangles are gone, never read past the end.
  for (std::uint32_t index : _triangles) {
    if (index < _vertices.size()) continue;
    _triangles.clear();
    break;
  }
  Touch();
}

void Mesh::SetUv(std::vector<Vec2>&& uv) {
  _uv = std::move(uv);
  Touch();
}

void Mesh::SetUv(const std::vector<Vec2>& uv) {
  AssignWithRoom(_uv, uv);
  Touch();
}

bool Mesh::NamesOnlyOurVertices(const std::vector<std::uint32_t>& triangles) const {
  // Is it whole triangles, each naming a vertex we have?
  if (triangles.size() % 3 != 0) return false;
  for (std::uint32_t index : triangles) {
    if (index >= _vertices.size()) return false;
  }
  return true;
}

bool Mesh::SetTriangles(std::vector<std::uint32_t>&& triangles) {
  if (!NamesOnlyOurVertices(triangles)) return false;
  _triangles = std::move(triangles);
  Touch();
  return true;
}

bool Mesh::SetTriangles(const std::vector<std::uint32_t>& triangles) {
  if (!NamesOnlyOurVertices(triangles)) return false;
  AssignWithRoom(_triangles, triangles);
  Touch();
  return true;
}

void Mesh::SetNormals(std::vector<Vec3>&& normals) {
  _normals = std::move(normals);
  Touch();
}

void Mesh::SetNormals(const std::vector<Vec3>& normals) {
  AssignWithRoom(_normals, normals);
  Touch();
}

void Mesh::RecalculateNormals() {
  ReserveWithRoom(_normals, _vertices.size());
  _normals.assign(_vertices.size(), Vec3(0));
  for (size_t i = 0; i + 2 < _triangles.size(); i += 3) {
    std::uint32_t a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
    // The cross product's length is twice the area, which weights big faces more.
    Vec3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    _normals[a] += face;
    _normals[b] += face;
    _normals[c] += face;
  }
  for (Vec3& normal : _normals) {
    float length = glm::length(normal);
    normal = length > 1e-12f ? normal / length : axis::Up;
  }
  Touch();
}

void Mesh::Clear() {
  _vertices.clear();
  _uv.clear();
  _triangles.clear();
  _normals.clear();
  _blendShapes.clear();
  Touch();
}

void Mesh::AddBlendShape(std::string shapeName, std::vector<Vec3> deltas) {
  deltas.resize(_vertices.size(), Vec3(0));
  _blendShapes.push_back(BlendShape{std::move(shapeName), std::move(deltas)});
  Touch();
}

}  // namespace tc
