#include "engine/render/mesh_filter.h"

#include "engine/core/engine.h"
#include "engine/render/render_world.h"

namespace tc {

const std::vector<std::pair<std::string_view, PrimitiveShape>>& EnumNames<PrimitiveShape>::List() {
  static const std::vector<std::pair<std::string_view, PrimitiveShape>> list = {
      {"none", PrimitiveShape::None},         {"box", PrimitiveShape::Box},         {"sphere", PrimitiveShape::Sphere},
      {"cylinder", PrimitiveShape::Cylinder}, {"capsule", PrimitiveShape::Capsule}, {"cone", PrimitiveShape::Cone},
      {"plane", PrimitiveShape::Plane}};
  return list;
}

TC_REGISTER_COMPONENT(MeshFilter);

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  _mesh = std::move(mesh);
  Changed();
}

void MeshFilter::SetPrimitive(PrimitiveShape primitive) {
  _primitive = primitive;
  Changed();
}

void MeshFilter::Changed() {
  // An object being destroyed takes its renderers out of the world with it: telling them first
  // was most of a level's teardown.
  if (!GetGameObject().IsAlive()) return;
  if (auto* world = GetEngine().FindModule<RenderWorld>()) world->FilterChanged(GetGameObject());
}

}  // namespace tc
