// RendererLookups: what the renderer asks of each object it may draw, found once and kept between
// frames — where its mesh lies, its mesh filter, whether it bends its mesh by blend shapes, its size
// for a primitive's detail, the colours of its material, and since when it has stood still.
// The list follows the engine's RenderWorld (the active renderers, in creation order, told when a
// mesh filter comes or changes, or a material is replaced), and each frame reads only a mesh's version of every
// renderer, and a node's where its parent says something below it moved, from a list of nothing else: a big level has
// thousands the camera does not see.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/view_frustum.h"

namespace tc {

class Material;
class Mesh;
class Node;
class Renderer;
class RenderWorld;
class SkinnedMeshRenderer;

class RendererLookups {
 public:
  // What a frame reads of every renderer, to tell whether it may show.
  struct Lookup {
    const Renderer* renderer = nullptr;
    // Around its mesh in the world, when that is known: a mesh bent by blend shapes has none.
    BoundingSphere bounds;
    bool bounded = false;
    bool blobShadow = false;
    // Whether the object has not moved for long enough to be drawn with the standing world.
    bool still = false;
  };

  // What the renderer asks of those that may show.
  struct Details {
    const Node* node = nullptr;
    // Where the node stands, as of its version.
    Mat4 model{1};
    Vec3 position{0};
    // What its filter shows: the shared mesh, else the primitive (drawn at a detail for its size).
    const Mesh* sharedMesh = nullptr;
    PrimitiveShape primitive = PrimitiveShape::None;
    // The renderer itself when it is a skinned one.
    const SkinnedMeshRenderer* skinned = nullptr;
    // The largest axis of the world scale: every primitive is about a unit across before it.
    float primitiveSize = 0;

   private:
    friend class RendererLookups;
    std::uint64_t creationId = 0;
    std::uint32_t lookChanges = 0;
    BoundingSphere localBounds;
    // The renderer's material, and its version when the colours were read.
    const Material* material = nullptr;
    std::uint64_t materialVersion = 0;
    Color color{1};
    Color emission{0};
  };

  // The colours a draw takes from the renderer's material.
  struct Colours {
    Color color;
    Color emission;
  };

  // Every active renderer's lookups for `frame`, in creation order, found again where the object
  // changed. None without a world (a scene with no renderer).
  std::vector<Lookup>& Refresh(const RenderWorld* world, std::int64_t frame);
  // The details of the lookup at `index` of the list Refresh gave.
  Details& DetailsOf(size_t index) { return _details[index]; }
  // The colours of the renderer's material now, worked out again only when it changed.
  static Colours ColoursOf(Details& details);

 private:
  // What tells that a renderer moved or its mesh was rebuilt: kept apart, as it is all that a
  // frame reads of each.
  struct Watch {
    const Node* node = nullptr;
    // Its parent, asked first: nothing below it moved while its subtree's version stands.
    const Node* parent = nullptr;
    // The mesh the bounds are worked out from: the shared one, or the primitive's.
    const Mesh* mesh = nullptr;
    unsigned nodeVersion = 0;
    unsigned parentSubtreeVersion = 0;
    std::uint64_t meshVersion = 0;
    std::int64_t movedAt = 0;
  };

  // Brings the lists in line with the world's members, keeping what is known of those still there.
  void Follow(const RenderWorld& world, std::int64_t frame);
  // Finds everything of the renderer at `index` anew.
  void Find(size_t index, std::int64_t frame);
  void Moved(size_t index, std::int64_t frame);
  void Reshaped(size_t index);
  // The bounds in the world, from the mesh's and the node's placement.
  void PlaceBounds(size_t index);

  std::vector<Lookup> _lookups;
  std::vector<Details> _details;
  std::vector<Watch> _watches;
  // Room for Follow's new lists.
  std::vector<Lookup> _followedLookups;
  std::vector<Details> _followedDetails;
  std::vector<Watch> _followedWatches;
  const RenderWorld* _world = nullptr;
  std::uint64_t _worldChanges = 0;
};

}  // namespace tc
