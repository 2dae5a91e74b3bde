// GpuMeshCache: meshes on the GPU, uploaded again only when their version says they were rebuilt;
// alone, or several in one buffer so they go down in one draw call.
#pragma once

#include <chrono>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "app/driver_clock.h"
#include "engine/render/mesh.h"

namespace tc {

class GpuMeshCache {
 public:
  struct Entry {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // The versions of the meshes uploaded, in their order: one for a mesh alone.
    std::vector<std::uint64_t> versions;
    // Where each was placed, for a placed batch.
    std::vector<Mat4> models;
    std::int64_t lastUsedFrame = 0;
  };

  // GL time goes to `driver`.
  explicit GpuMeshCache(DriverClock& driver) : _driver(driver) {}
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // The mesh ready to draw, uploaded first if it is new or changed. `key` tells apart copies of
  // one mesh that differ (blend-shaped ones); plain meshes use the mesh's own address.
  const Entry& Get(const Mesh& mesh, const void* key, std::int64_t frame);
  // Meshes drawn with one transform and one material, as one: their vertices one after another and
  // their triangles in the order given, so they draw exactly as one call each would. `key` names
  // the batch (its first member's key); it is uploaded again when the list or any mesh changed.
  const Entry& GetBatch(const std::vector<const Mesh*>& meshes, const void* key, std::int64_t frame);
  // A mesh and where it stands.
  struct Placed {
    const Mesh* mesh;
    Mat4 model;
  };
  // Meshes with transforms of their own but one material, as one: their vertices and normals moved
  // into the world here, so one call without a transform draws them as a call each would. A
  // software rasteriser pays more for each call than for the few hundred vertices of a small mesh.
  // `slot` names the batch; it is uploaded again when a member moved, changed or was added.
  const Entry& GetPlacedBatch(const std::vector<Placed>& pieces, size_t slot, std::int64_t frame);
  // Frees meshes no frame has drawn for a while (their Mesh may be gone).
  void Trim(std::int64_t frame);

  // Counters of the frames since the last reset, for the benchmark and the overlay.
  int Uploads() const { return _uploads; }
  double UploadSeconds() const { return _uploadSeconds; }
  void ResetCounters() {
    _uploads = 0;
    _uploadSeconds = 0;
  }

 private:
  // Is the entry what these meshes are now?
  static bool Holds(const Entry& entry, const std::vector<const Mesh*>& meshes);
  static bool Holds(const Entry& entry, const std::vector<Placed>& pieces);
  void Upload(const std::vector<const Mesh*>& meshes, Entry& entry);
  // Empties the scratch lists and the versions the entry holds, for a new upload into it.
  void BeginUpload(Entry& entry);
  // Adds a mesh's vertices and triangles to the scratch lists, moved by `model` when it is given.
  void Append(const Mesh& mesh, const Mat4* model);
  // Sends the scratch lists to the entry's buffers.
  void Send(Entry& entry, std::chrono::steady_clock::time_point started);
  static void Free(Entry& entry);
  template <class Key>
  static void FreeUnused(std::unordered_map<Key, Entry>& entries, std::int64_t frame);

  DriverClock& _driver;
  std::unordered_map<const void*, Entry> _entries;
  // Apart from the meshes alone: a batch is named by its first member's key.
  std::unordered_map<const void*, Entry> _batches;
  std::unordered_map<size_t, Entry> _placedBatches;
  std::vector<const Mesh*> _single;
  std::vector<float> _scratch;
  std::vector<std::uint32_t> _indexScratch;
  int _uploads = 0;
  double _uploadSeconds = 0;
};

}  // namespace tc
