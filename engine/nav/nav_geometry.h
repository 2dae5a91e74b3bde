// NavGeometry: marks an object's box as navigation geometry — a floor agents walk on, or a wall
// that blocks them — for the navigation mesh built when the level loads.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

enum class NavGeometryKind { WalkableFloor, BlockingWall };

template <>
struct EnumNames<NavGeometryKind> {
  static const std::vector<std::pair<std::string_view, NavGeometryKind>>& List() {
    static const std::vector<std::pair<std::string_view, NavGeometryKind>> names = {
        {"WalkableFloor", NavGeometryKind::WalkableFloor}, {"BlockingWall", NavGeometryKind::BlockingWall}};
    return names;
  }
};

class NavGeometry : public Component {
 public:
  static void Reflect(TypeBuilder<NavGeometry>& t) {
    t.Field("_kind", &NavGeometry::_kind).Field("_center", &NavGeometry::_center).Field("_size", &NavGeometry::_size);
  }

  NavGeometryKind Kind() const { return _kind; }
  void SetKind(NavGeometryKind kind) { _kind = kind; }
  // The box in the node's own space. A size of zero takes the object's BoxCollider (or a unit
  // box when it has none), so a wall need not say its size twice.
  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center) { _center = center; }
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size) { _size = size; }

  // The box's eight corners in the world, bottom four first.
  void WorldCorners(Vec3 (&corners)[8]) const;

 private:
  NavGeometryKind _kind = NavGeometryKind::WalkableFloor;
  Vec3 _center{0};
  Vec3 _size{0};
};

}  // namespace tc
