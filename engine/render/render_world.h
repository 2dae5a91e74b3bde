// RenderWorld: the renderers that are active and enabled, in the order they were created, kept up
// to date as they switch on and off, so that drawing a frame walks exactly what may draw without
// asking each of a level's thousands of objects whether it is active.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/engine_module.h"

namespace tc {

class Engine;
class GameObject;
class Renderer;

class RenderWorld : public EngineModule {
 public:
  explicit RenderWorld(Engine&) {}

  struct Member {
    Renderer* renderer;
    // The engine's order of creation, which is the order of finding and of drawing.
    std::uint64_t creationId;
    // Whether it throws a blob shadow, kept here so that finding the shadows asks no renderer.
    bool blobShadow;
    // Raised when the object's mesh filter came, went or shows another mesh, or the renderer's
    // material was replaced.
    std::uint32_t lookChanges = 0;
  };

  // Called as the renderer is switched on and off (off before it is destroyed).
  void Add(Renderer& renderer);
  void Remove(Renderer& renderer);
  // Called when a listed renderer's shadow flag changed.
  void ShadowChanged(Renderer& renderer);
  // Called when a mesh filter of the object came, went or shows another mesh.
  void FilterChanged(const GameObject& object);
  // Called when a listed renderer's material was replaced (or its own copy made).
  void MaterialChanged(Renderer& renderer);

  const std::vector<Member>& Members() const;
  // Raised on every add and remove: a cache built on the members knows when to look again.
  std::uint64_t Changes() const { return _changes; }

 private:
  // The renderer's place in the list, or the end when it is not listed.
  std::vector<Member>::iterator Find(const Renderer& renderer);
  void CloseGaps() const;

  // A renderer switched off leaves a gap (a null renderer) that the next look at the members
  // closes: a level's unload switches off thousands, each a shift of the whole list otherwise.
  mutable std::vector<Member> _members;
  mutable std::size_t _gaps = 0;
  std::uint64_t _changes = 0;
};

}  // namespace tc
