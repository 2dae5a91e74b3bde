// Wanderer: a sandbox mover that walks from one random point of its area to the next by itself.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Wanderer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Wanderer>& t) {
    t.Field("_speed", &Wanderer::_speed).Field("_centre", &Wanderer::_centre).Field("_halfSize", &Wanderer::_halfSize);
  }

  void Start() override;
  void Update() override;

 private:
  void PickTarget();

  float _speed = 4;
  // The area it roams on the ground: centre, and half its width and depth.
  Vec3 _centre{0};
  Vec2 _halfSize{8, 8};
  Vec3 _target{0};
};

}  // namespace tc
