/*
 * Keeps a renderer's entry in the RenderWorld in step with its state: enabling lists it, disabling
 * takes it out, and shadow or material changes in between are passed on. An own material, once
 * made, is drawn in place of the shared one until SetSharedMaterial drops it.
 */
#include "engine/render/renderer.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/node.h"
#include "engine/render/render_world.h"

namespace tc {

void Renderer::OnEnable() { GetEngine().Module<RenderWorld>().Add(*this); }

void Renderer::OnDisable() {
  if (auto* world = GetEngine().FindModule<RenderWorld>()) world->Remove(*this);
}

void Renderer::SetBlobShadow(bool on) {
  if (_blobShadow == on) return;
  _blobShadow = on;
  // While off it needs no notice: Add reads the flag afresh when it comes on.
  if (!IsActiveAndEnabled()) return;
  if (auto* world = GetEngine().FindModule<RenderWorld>()) world->ShadowChanged(*this);
}

void Renderer::SetSharedMaterial(SharedMaterial material) {
  _sharedMaterial = std::move(material);
  // Otherwise DrawnMaterial would keep returning the old copy. References from GetMaterial end
  // here.
  _ownMaterial.reset();
  MaterialChanged();
}

Material& Renderer::GetMaterial() {
  if (_ownMaterial) return *_ownMaterial;
  // Only making the copy is reported, not later writes through the reference.
  _ownMaterial = _sharedMaterial ? std::make_unique<Material>(*_sharedMaterial) : std::make_unique<Material>();
  MaterialChanged();
  return *_ownMaterial;
}

void Renderer::MaterialChanged() {
  if (!IsActiveAndEnabled()) return;
  if (auto* world = GetEngine().FindModule<RenderWorld>()) world->MaterialChanged(*this);
}

const Material* Renderer::DrawnMaterial() const {
  if (_ownMaterial) return _ownMaterial.get();
  return _sharedMaterial.get();
}

void AppendRenderersOf(const GameObject& object, std::vector<const Renderer*>& renderers) {
  for (const auto& component : object.Components()) {
    if (auto* renderer = dynamic_cast<const Renderer*>(component.get())) renderers.push_back(renderer);
  }
  const Node& node = object.GetNode();
  for (int i = 0; i < node.ChildCount(); ++i) AppendRenderersOf(node.Child(i)->GetGameObject(), renderers);
}

}  // namespace tc
