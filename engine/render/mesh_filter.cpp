#include "engine/render/mesh_filter.h"

namespace tc {

const std::vector<std::pair<std::string_view, PrimitiveShape>>& EnumNames<PrimitiveShape>::List() {
  static const std::vector<std::pair<std::string_view, PrimitiveShape>> list = {
      {"none", PrimitiveShape::None},         {"box", PrimitiveShape::Box},         {"sphere", PrimitiveShape::Sphere},
      {"cylinder", PrimitiveShape::Cylinder}, {"capsule", PrimitiveShape::Capsule}, {"cone", PrimitiveShape::Cone},
      {"plane", PrimitiveShape::Plane}};
  return list;
}

TC_REGISTER_COMPONENT(MeshFilter);

}  // namespace tc
