// RendererLookups: what the renderer asks of each object it draws, found once and kept between
// frames — its mesh filter, whether it bends its mesh by blend shapes, its size for a primitive's
// detail, and since when it has stood still. Checked each frame against the engine's own change
// signals (a node's version, the renderer's life token, its object's component count), so a frame
// asks no object for its components.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace tc {

struct LifeToken;
class MeshFilter;
class Renderer;
class SkinnedMeshRenderer;

class RendererLookups {
 public:
  struct Lookup {
    const MeshFilter* filter = nullptr;
    // The renderer itself when it is a skinned one.
    const SkinnedMeshRenderer* skinned = nullptr;
    // The largest axis of the world scale: every primitive is about a unit across before it.
    float primitiveSize = 0;
    // Whether the object has not moved for long enough to be drawn with the standing world.
    bool still = false;

   private:
    friend class RendererLookups;
    // The renderer's own token, held weakly: a new renderer at a freed one's address has another.
    std::weak_ptr<LifeToken> life;
    std::size_t componentCount = 0;
    unsigned nodeVersion = 0;
    std::int64_t movedAt = 0;
    std::int64_t seenAt = 0;
  };

  // The renderer's lookups for `frame`, found again where the object changed.
  const Lookup& Of(const Renderer& renderer, std::int64_t frame);
  // Forgets renderers no frame has drawn for a while (they may be gone).
  void Trim(std::int64_t frame);

 private:
  static void Find(const Renderer& renderer, Lookup& lookup);

  std::unordered_map<const Renderer*, Lookup> _lookups;
};

}  // namespace tc
