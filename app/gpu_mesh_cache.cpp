#include "app/gpu_mesh_cache.h"

#include <chrono>

namespace tc {

namespace {

// Frames a mesh may go undrawn before its GPU copy is freed.
constexpr std::int64_t kUnusedFrames = 120;
// Position, normal: six floats a vertex.
constexpr int kFloatsPerVertex = 6;

}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, entry] : _entries) Free(entry);
}

void GpuMeshCache::Free(Entry& entry) {
  glDeleteBuffers(1, &entry.vertexBuffer);
  glDeleteBuffers(1, &entry.indexBuffer);
  glDeleteVertexArrays(1, &entry.vertexArray);
  entry = Entry{};
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const Mesh& mesh, const void* key, std::int64_t frame) {
  Entry& entry = _entries[key ? key : &mesh];
  entry.lastUsedFrame = frame;
  // Versions are unique across meshes, so a new mesh at a freed one's address is caught too.
  if (entry.vertexArray == 0 || entry.version != mesh.Version()) Upload(mesh, entry);
  return entry;
}

void GpuMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  auto started = std::chrono::steady_clock::now();
  if (entry.vertexArray == 0) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
  }
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  _scratch.resize(vertices.size() * kFloatsPerVertex);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // A mesh whose normals were never computed lights as if it faced up.
    Vec3 normal = i < normals.size() ? normals[i] : axis::Up;
    float* out = &_scratch[i * kFloatsPerVertex];
    out[0] = vertices[i].x, out[1] = vertices[i].y, out[2] = vertices[i].z;
    out[3] = normal.x, out[4] = normal.y, out[5] = normal.z;
  }
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
               GL_DYNAMIC_DRAW);
  const auto& triangles = mesh.Triangles();
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(std::uint32_t)),
               triangles.data(), GL_DYNAMIC_DRAW);
  entry.indexCount = static_cast<GLsizei>(triangles.size());
  entry.version = mesh.Version();
  ++_uploads;
  _uploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void GpuMeshCache::Trim(std::int64_t frame) {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (frame - it->second.lastUsedFrame <= kUnusedFrames) {
      ++it;
      continue;
    }
    Free(it->second);
    it = _entries.erase(it);
  }
}

}  // namespace tc
