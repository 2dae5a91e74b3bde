// Collider: the base of every physics shape on an object — trigger flag, offset, world shape.
#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/reflection.h"

namespace tc {

class PhysicsWorld;
class Rigidbody;

// A collider takes part in physics while it is enabled and its object is active. Its shape
// follows the node: position, yaw (rotation about y only; tilts are ignored) and scale.
class Collider : public Component {
 public:
  static void Reflect(TypeBuilder<Collider>& t) {
    t.Field("_isTrigger", &Collider::_isTrigger).Field("_center", &Collider::_center);
  }

  // A trigger reports contacts and never blocks; a solid one blocks bodies and reports contacts
  // with triggers.
  bool IsTrigger() const { return _isTrigger; }
  void SetTrigger(bool trigger) { _isTrigger = trigger; }
  // The shape's centre, in the node's own space.
  Vec3 Center() const { return _center; }
  void SetCenter(Vec3 center);

  // The body this collider moves with: on its own object, or the nearest parent that has one.
  Rigidbody* AttachedRigidbody() const;
  // The shape where the node now is (recomputed after the node or the shape changed).
  const WorldShape& GetWorldShape() const;
  // The world position of the shape's centre.
  Vec3 WorldCenter() const { return WorldPlacement(_center != Vec3(0)).Apply(_center); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Fills `shape` from the node's world placement; called only when something changed.
  virtual void BuildWorldShape(WorldShape& shape) const = 0;
  // Subclasses call this when one of their own shape settings changes.
  void ShapeChanged();

  // The node's world position, yaw and scale: all a shape takes from its node.
  struct Placement {
    Vec3 position{0};
    Vec3 scale{1};
    float yawDegrees = 0;
    float cosYaw = 1;
    float sinYaw = 0;
    // A point of the node's own space in the world.
    Vec3 Apply(Vec3 local) const;
  };
  // `turned`: whether the shape turns with the node (a box, walls, an offset centre). Without it
  // the yaw stays 0: its trigonometry is most of a round shape's cost, and a round shape on the
  // node's own axis is the same at any turn.
  Placement WorldPlacement(bool turned = true) const;

 private:
  friend class PhysicsWorld;

  bool _isTrigger = false;
  Vec3 _center{0};

  std::uint32_t _shapeRevision = 1;
  mutable WorldShape _worldShape;
  mutable unsigned _builtNodeVersion = 0;
  mutable std::uint32_t _builtShapeRevision = 0;
  // Where the world keeps this collider; -1 while it takes no part.
  int _worldSlot = -1;
};

}  // namespace tc
