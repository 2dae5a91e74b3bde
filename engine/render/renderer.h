// Renderer: what mesh renderers share — a shared material, an own instance made on first write,
// and a blob-shadow flag. While active and enabled it is listed in the engine's RenderWorld.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/scene/reflection.h"

namespace tc {

class GameObject;

class Renderer : public Component {
 public:
  static void Reflect(TypeBuilder<Renderer>& t) {
    t.Field("_material", &Renderer::_sharedMaterial).Field("_blobShadow", &Renderer::_blobShadow);
  }

  const SharedMaterial& GetSharedMaterial() const { return _sharedMaterial; }
  // Replaces the material; an own instance made from the old one is dropped.
  void SetSharedMaterial(SharedMaterial material);
  // The renderer's own copy, made from the shared material the first time anyone asks for it, so
  // changing it leaves every other user of the shared material as it was.
  Material& GetMaterial();
  bool HasOwnMaterial() const { return _ownMaterial != nullptr; }
  // What to draw with: the own copy if there is one, else the shared material (null for none).
  const Material* DrawnMaterial() const;

  // Whether the object throws a round blob shadow on the ground beneath it.
  bool BlobShadow() const { return _blobShadow; }
  void SetBlobShadow(bool on);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Tells the RenderWorld that what the renderer draws with was replaced.
  void MaterialChanged();

  SharedMaterial _sharedMaterial;
  std::unique_ptr<Material> _ownMaterial;
  bool _blobShadow = false;
};

// Appends every renderer of `object` and of all below it, active or not.
void AppendRenderersOf(const GameObject& object, std::vector<const Renderer*>& renderers);

}  // namespace tc
