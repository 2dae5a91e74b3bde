#include "engine/render/renderer.h"

namespace tc {

void Renderer::SetSharedMaterial(SharedMaterial material) {
  _sharedMaterial = std::move(material);
  _ownMaterial.reset();
}

Material& Renderer::GetMaterial() {
  if (_ownMaterial) return *_ownMaterial;
  _ownMaterial = _sharedMaterial ? std::make_unique<Material>(*_sharedMaterial) : std::make_unique<Material>();
  return *_ownMaterial;
}

const Material* Renderer::DrawnMaterial() const {
  if (_ownMaterial) return _ownMaterial.get();
  return _sharedMaterial.get();
}

}  // namespace tc
