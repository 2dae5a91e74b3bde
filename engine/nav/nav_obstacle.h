// NavObstacle: a box that, while enabled, closes the navigation mesh under it to every agent.
// Boxes present when the mesh is built get polygons of their own, so switching one on or off
// only changes which polygons agents may use.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class NavObstacle : public Component {
 public:
  static void Reflect(TypeBuilder<NavObstacle>& t) {
    t.Field("_center", &NavObstacle::_center).Field("_size", &NavObstacle::_size);
  }

  // The box in the node's own space; it turns with the node about y.
  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center) { _center = center; }
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size) { _size = size; }

  // Whether the mesh has polygons for this box (false for one added after the mesh was built).
  bool IsOnMesh() const { return _area != 0; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;

  Vec3 _center{0};
  Vec3 _size{1};
  // The mesh area that stands for this box; 0 while it has none.
  unsigned char _area = 0;
};

}  // namespace tc
