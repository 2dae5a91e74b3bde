// Terrain: a marker with a number and a diameter that a scene may set; nothing reads it.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class Terrain : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Terrain>& t) {
    t.Field("_myNumber", &Terrain::_myNumber).Field("_diameter", &Terrain::_diameter);
  }

  std::int32_t MyNumber() const { return _myNumber; }
  float Diameter() const { return _diameter; }
  bool IsMoving() const { return _isMoving; }

  void Start() override { _isMoving = true; }

 private:
  std::int32_t _myNumber = 0;
  float _diameter = 0;
  bool _isMoving = false;
};

}  // namespace tc
