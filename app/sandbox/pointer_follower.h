// PointerFollower: a sandbox mover that runs to the ground point under the held pointer.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class PointerFollower : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PointerFollower>& t) {
    t.Field("_speed", &PointerFollower::_speed).Field("_height", &PointerFollower::_height);
  }

  void Update() override;

 private:
  // Units per second; the height of the plane it moves on.
  float _speed = 8;
  float _height = 0.5f;
};

}  // namespace tc
