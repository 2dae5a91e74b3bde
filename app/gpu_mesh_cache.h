// GpuMeshCache: meshes on the GPU, uploaded again only when their version says they were rebuilt.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/mesh.h"

namespace tc {

class GpuMeshCache {
 public:
  struct Entry {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::int64_t lastUsedFrame = 0;
  };

  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();

  // The mesh ready to draw, uploaded first if it is new or changed. `key` tells apart copies of
  // one mesh that differ (blend-shaped ones); plain meshes use the mesh's own address.
  const Entry& Get(const Mesh& mesh, const void* key, std::int64_t frame);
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
  void Upload(const Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);

  std::unordered_map<const void*, Entry> _entries;
  std::vector<float> _scratch;
  int _uploads = 0;
  double _uploadSeconds = 0;
};

}  // namespace tc
