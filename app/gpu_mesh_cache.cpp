/*
 * Keeps vertex and index buffers on the GPU for single meshes, for meshes joined as they are, and
 * for pieces moved by their matrices and then joined. Each getter finds or makes an entry, stamps
 * it with the frame and rebuilds it only when Holds finds that its contents changed. A rebuild
 * runs BeginUpload, Append for each mesh, then Send, all through the shared scratch buffers, so
 * one must finish before another starts. Trim frees what has gone undrawn.
 */
#include "app/gpu_mesh_cache.h"

#include <chrono>

namespace tc {

namespace {

// Frames a mesh may go undrawn before its GPU copy is freed.
constexpr std::int64_t kUnusedFrames = 120;
// Position, normal: six floats a vertex.
constexpr int kFloatsPerVertex = 6;

}  // namespace

// Frees GL objects, so the context must still be current when the cache goes.
GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, entry] : _entries) Free(entry);
  for (auto& [key, entry] : _batches) Free(entry);
  for (auto& [slot, entry] : _placedBatches) Free(entry);
}

// GL ignores the name 0, so an entry that never got its buffers can pass through here too.
void GpuMeshCache::Free(Entry& entry) {
  glDeleteBuffers(1, &entry.vertexBuffer);
  glDeleteBuffers(1, &entry.indexBuffer);
  glDeleteVertexArrays(1, &entry.vertexArray);
  entry = Entry{};
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const Mesh& mesh, const void* key, std::int64_t frame) {
  // A caller's key stands in for the mesh's address: another mesh under the same key refills the
  // same buffers instead of making new ones. The reference returned lasts until Trim drops the
  // entry.
  Entry& entry = _entries[key ? key : &mesh];
  entry.lastUsedFrame = frame;
  _single.assign(1, &mesh);
  // Versions are unique across meshes, so a new mesh at a freed one's address is caught too.
  if (!Holds(entry, _single)) Upload(_single, entry);
  return entry;
}

const GpuMeshCache::Entry& GpuMeshCache::GetBatch(const std::vector<const Mesh*>& meshes, const void* key,
                                                  std::int64_t frame) {
  Entry& entry = _batches[key];
  entry.lastUsedFrame = frame;
  if (!Holds(entry, meshes)) Upload(meshes, entry);
  return entry;
}

const GpuMeshCache::Entry& GpuMeshCache::GetPlacedBatch(const std::vector<Placed>& pieces, size_t slot,
                                                        std::int64_t frame) {
  auto started = std::chrono::steady_clock::now();
  Entry& entry = _placedBatches[slot];
  entry.lastUsedFrame = frame;
  if (Holds(entry, pieces)) return entry;
  BeginUpload(entry);
  for (const Placed& piece : pieces) {
    Append(*piece.mesh, &piece.model);
    entry.versions.push_back(piece.mesh->Version());
    // Kept beside the versions, since a piece can move while its mesh stays the same.
    entry.models.push_back(piece.model);
  }
  Send(entry, started);
  return entry;
}

bool GpuMeshCache::Holds(const Entry& entry, const std::vector<const Mesh*>& meshes) {
  // Compared place by place, so order counts: an entry built from versions 4 and 7 does not hold 7
  // and 4.
  if (entry.vertexArray == 0 || entry.versions.size() != meshes.size()) return false;
  for (size_t i = 0; i < meshes.size(); ++i) {
    if (entry.versions[i] != meshes[i]->Version()) return false;
  }
  return true;
}

bool GpuMeshCache::Holds(const Entry& entry, const std::vector<Placed>& pieces) {
  if (entry.vertexArray == 0 || entry.versions.size() != pieces.size()) return false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Matrices must match exactly; one piece moving slightly rebuilds the whole batch, which
    // therefore suits pieces that stand still.
    if (entry.versions[i] != pieces[i].mesh->Version() || entry.models[i] != pieces[i].model) return false;
  }
  return true;
}

void GpuMeshCache::Upload(const std::vector<const Mesh*>& meshes, Entry& entry) {
  auto started = std::chrono::steady_clock::now();
  BeginUpload(entry);
  for (const Mesh* mesh : meshes) {
    Append(*mesh, nullptr);
    entry.versions.push_back(mesh->Version());
  }
  Send(entry, started);
}

// The entry's lists are emptied with the scratch buffers; otherwise new versions would pile up
// behind the old ones and Holds would not match again.
void GpuMeshCache::BeginUpload(Entry& entry) {
  _scratch.clear();
  _indexScratch.clear();
  entry.versions.clear();
  entry.models.clear();
}

void GpuMeshCache::Append(const Mesh& mesh, const Mat4* model) {
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  // Normals turn by the inverse transpose, unnormalised, as the lit program turns them itself.
  glm::mat3 normalMatrix = model ? glm::transpose(glm::inverse(glm::mat3(*model))) : glm::mat3(1);
  // Indices count from 0 within each mesh. After a first mesh of 4 vertices the scratch holds 24
  // floats, so the offset is 4 and the next mesh's index 0 becomes 4.
  auto offset = static_cast<std::uint32_t>(_scratch.size() / kFloatsPerVertex);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // A mesh whose normals were never computed lights as if it faced up.
    Vec3 normal = i < normals.size() ? normals[i] : axis::Up;
    Vec3 vertex = vertices[i];
    if (model) {
      vertex = Vec3(*model * Vec4(vertex, 1));
      // For a model stretched by 2 along x, the inverse transpose halves the normal's x, which
      // keeps it square to the stretched surface.
      normal = normalMatrix * normal;
    }
    _scratch.insert(_scratch.end(), {vertex.x, vertex.y, vertex.z, normal.x, normal.y, normal.z});
  }
  for (std::uint32_t index : mesh.Triangles()) _indexScratch.push_back(offset + index);
}

void GpuMeshCache::Send(Entry& entry, std::chrono::steady_clock::time_point started) {
  // Counts the GL work below as the driver's time. `_uploadSeconds` runs from `started` instead,
  // so it takes in both the joining on the CPU and these calls.
  DriverClock::Scope driver(_driver);
  // Made once per entry: the vertex array remembers the attribute layout and the index buffer, so
  // later uploads only refill the data.
  if (entry.vertexArray == 0) {
    glGenVertexArrays(1, &entry.vertexArray);
    glGenBuffers(1, &entry.vertexBuffer);
    glGenBuffers(1, &entry.indexBuffer);
    glBindVertexArray(entry.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glEnableVertexAttribArray(0);
    // A vertex takes 24 bytes, with the position at 0 and the normal at 12.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
  }
  // Brings the entry's index buffer back with it. The array buffer is not part of that state and
  // is bound by itself.
  glBindVertexArray(entry.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  // Replaces the whole store, so the new contents may be larger or smaller than the old.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_scratch.size() * sizeof(float)), _scratch.data(),
               GL_DYNAMIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indexScratch.size() * sizeof(std::uint32_t)),
               _indexScratch.data(), GL_DYNAMIC_DRAW);
  entry.indexCount = static_cast<GLsizei>(_indexScratch.size());
  ++_uploads;
  _uploadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

void GpuMeshCache::Trim(std::int64_t frame) {
  // A walk over every mesh is not worth making each frame for the few that go.
  if (frame % kUnusedFrames != 0) return;
  // Called every frame, this frees an entry 121 to 240 frames after its last use: one last drawn
  // at 119 goes at 240, one drawn at 120 stays then and goes at 360.
  FreeUnused(_entries, frame);
  FreeUnused(_batches, frame);
  FreeUnused(_placedBatches, frame);
}

template <class Key>
void GpuMeshCache::FreeUnused(std::unordered_map<Key, Entry>& entries, std::int64_t frame) {
  for (auto it = entries.begin(); it != entries.end();) {
    if (frame - it->second.lastUsedFrame <= kUnusedFrames) {
      ++it;
      continue;
    }
    Free(it->second);
    // Erasing returns the next entry, so the loop must not step on as well.
    it = entries.erase(it);
  }
}

}  // namespace tc
