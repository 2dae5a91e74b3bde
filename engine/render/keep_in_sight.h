// KeepInSight: marks a character the view must never lose — the walls and ground between the
// camera and it are cut away around it, and its own meshes get a rim of light.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class KeepInSight : public Component {
 public:
  static void Reflect(TypeBuilder<KeepInSight>& t) {
    t.Field("_radius", &KeepInSight::_radius).Field("_height", &KeepInSight::_height);
  }

  // How far around the line of sight the cut reaches, in world units.
  float Radius() const { return _radius; }
  // The height above the object's feet (its node) the line of sight aims at: about its middle.
  float Height() const { return _height; }
  Vec3 Feet() const { return GetNode().Position(); }
  Vec3 Centre() const { return Feet() + Vec3(0, _height, 0); }

 private:
  float _radius = 1.3f;
  float _height = 0.9f;
};

}  // namespace tc
