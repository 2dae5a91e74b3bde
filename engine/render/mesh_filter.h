// MeshFilter: which mesh an object shows — one built in code, or a primitive named in the scene.
// It tells the engine's RenderWorld when it comes, goes or shows another mesh.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/scene/reflection.h"

namespace tc {

enum class PrimitiveShape { None, Box, Sphere, Cylinder, Capsule, Cone, Plane };

template <>
struct EnumNames<PrimitiveShape> {
  static const std::vector<std::pair<std::string_view, PrimitiveShape>>& List();
};

class MeshFilter : public Component {
 public:
  static void Reflect(TypeBuilder<MeshFilter>& t) { t.Field("_primitive", &MeshFilter::_primitive); }

  // The mesh to draw: the shared mesh when one is set, otherwise none (the primitive, if any, is
  // generated where meshes are drawn).
  const std::shared_ptr<Mesh>& SharedMesh() const { return _mesh; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  PrimitiveShape Primitive() const { return _primitive; }
  void SetPrimitive(PrimitiveShape primitive);

 protected:
  void OnEnable() override { Changed(); }
  void OnDisable() override { Changed(); }

 private:
  void Changed();

  std::shared_ptr<Mesh> _mesh;
  PrimitiveShape _primitive = PrimitiveShape::None;
};

}  // namespace tc
