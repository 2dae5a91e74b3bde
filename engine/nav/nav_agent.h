// NavAgent: moves its object over the navigation mesh toward a destination, steering around
// walls, closed obstacles and other agents (Detour's crowd). Switching it off takes it off the
// mesh; switching it on places it at its object's position.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class NavAgent : public Component {
 public:
  static void Reflect(TypeBuilder<NavAgent>& t) {
    t.Field("_speed", &NavAgent::_speed)
        .Field("_angularSpeed", &NavAgent::_angularSpeed)
        .Field("_acceleration", &NavAgent::_acceleration)
        .Field("_radius", &NavAgent::_radius)
        .Field("_height", &NavAgent::_height)
        .Field("_updateRotation", &NavAgent::_updateRotation);
  }

  // Plans a path to the point of the mesh nearest `target`. False when the agent is not on the
  // mesh or no mesh point lies near the target.
  bool SetDestination(Vec3 target);
  // Forgets the destination; the agent slows to a stop.
  void ResetPath();
  bool HasDestination() const { return _hasDestination; }
  Vec3 Destination() const { return _destination; }

  // World units per second.
  float Speed() const { return _speed; }
  void SetSpeed(float speed);
  // Degrees per second at which the object turns toward its motion.
  float AngularSpeed() const { return _angularSpeed; }
  void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
  float Acceleration() const { return _acceleration; }
  void SetAcceleration(float acceleration);
  float Radius() const { return _radius; }
  float Height() const { return _height; }

  // Whether the agent stands on the mesh; false while it is switched off.
  bool IsOnNavMesh() const;
  // The agent's current velocity on the mesh.
  Vec3 Velocity() const;
  // Moves the agent (and its object) to the mesh point nearest `position`, keeping its destination.
  bool Warp(Vec3 position);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavWorld;

  float _speed = 3.5f;
  float _angularSpeed = 120;
  float _acceleration = 8;
  float _radius = 0.5f;
  float _height = 2;
  bool _updateRotation = true;

  // The crowd slot while it is on the mesh, otherwise -1.
  int _crowdIndex = -1;
  bool _hasDestination = false;
  Vec3 _destination{0};
  // Where the agent last put its node, to notice the game moving the object itself.
  Vec3 _placedAt{0};
};

}  // namespace tc
