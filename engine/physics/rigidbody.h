// Rigidbody: makes its object (and the colliders under it) move under physics, or, kinematic,
// move only where the game puts it while still touching triggers.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Rigidbody : public Component {
 public:
  static void Reflect(TypeBuilder<Rigidbody>& t) {
    t.Field("_velocity", &Rigidbody::_velocity)
        .Field("_angularVelocity", &Rigidbody::_angularVelocity)
        .Field("_isKinematic", &Rigidbody::_isKinematic)
        .Field("_useGravity", &Rigidbody::_useGravity)
        .Field("_drag", &Rigidbody::_drag)
        .Field("_angularDrag", &Rigidbody::_angularDrag)
        .Field("_freezePositionY", &Rigidbody::_freezePositionY)
        .Field("_freezeRotation", &Rigidbody::_freezeRotation);
  }

  // World units per second.
  Vec3 Velocity() const { return _velocity; }
  void SetVelocity(Vec3 velocity) { _velocity = velocity; }
  // Radians per second about each world axis.
  Vec3 AngularVelocity() const { return _angularVelocity; }
  void SetAngularVelocity(Vec3 angularVelocity) { _angularVelocity = angularVelocity; }

  // A kinematic body is not moved by physics (its velocity is kept but not applied) and is never
  // pushed; it still blocks other bodies and still touches triggers.
  bool IsKinematic() const { return _isKinematic; }
  void SetKinematic(bool kinematic) { _isKinematic = kinematic; }
  bool UseGravity() const { return _useGravity; }
  void SetUseGravity(bool useGravity) { _useGravity = useGravity; }
  // Linear drag: the velocity shrinks by the factor 1 / (1 + drag × step) every physics step.
  float Drag() const { return _drag; }
  void SetDrag(float drag) { _drag = drag; }
  float AngularDrag() const { return _angularDrag; }
  void SetAngularDrag(float angularDrag) { _angularDrag = angularDrag; }

  // Constraints: physics never changes the height, or never turns the body.
  bool FreezePositionY() const { return _freezePositionY; }
  void SetFreezePositionY(bool freeze) { _freezePositionY = freeze; }
  bool FreezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze) { _freezeRotation = freeze; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  Vec3 _velocity{0};
  Vec3 _angularVelocity{0};
  bool _isKinematic = false;
  bool _useGravity = true;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _freezePositionY = false;
  bool _freezeRotation = false;
};

}  // namespace tc
