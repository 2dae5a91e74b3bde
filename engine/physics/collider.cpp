/*
 * Caches the world shape under two stamps, the node's version and a shape revision, and has the
 * subclass rebuild it when either differs. Setters raise the revision and tell the physics world,
 * which files the collider again at its next refresh. Enabling enters the collider there;
 * disabling takes it out.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace tc {

void Collider::SetCenter(Vec3 center) {
  _center = center;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  ++_shapeRevision;
  // Without a slot the raised revision is enough: the next GetWorldShape rebuilds.
  if (_worldSlot < 0) return;
  if (auto* world = GetEngine().FindModule<PhysicsWorld>()) world->ShapeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

const WorldShape& Collider::GetWorldShape() const {
  unsigned nodeVersion = GetNode().Version();
  if (_builtShapeRevision == _shapeRevision && _builtNodeVersion == nodeVersion) return _worldShape;
  BuildWorldShape(_worldShape);
  _worldShape.UpdateBounds();
  _builtShapeRevision = _shapeRevision;
  _builtNodeVersion = nodeVersion;
  return _worldShape;
}

Collider::Placement Collider::WorldPlacement(bool turned) const {
  const Node& node = GetNode();
  Placement placement;
  placement.position = node.Position();
  placement.scale = node.LossyScale();
  if (!turned) return placement;
  Quat rotation = node.Rotation();
  Vec3 forward = rotation * axis::Forward;
  // Looking straight up or down: the node's right still tells the turn.
  if (std::abs(forward.x) + std::abs(forward.z) < 1e-6f) {
    Vec3 right = rotation * axis::Right;
    // Pitched straight up with no turn, right is still (1, 0, 0), so forward becomes (0, 0, 1) and
    // the yaw 0.
    forward = Vec3(-right.z, 0, right.x);
  }
  float yaw = std::atan2(forward.x, forward.z);
  placement.yawDegrees = glm::degrees(yaw);
  placement.cosYaw = std::cos(yaw);
  placement.sinYaw = std::sin(yaw);
  return placement;
}

Vec3 Collider::Placement::Apply(Vec3 local) const {
  // Scale goes before the turn because it runs along the node's own axes.
  Vec3 scaled = local * scale;
  // A positive yaw turns +z toward +x.
  Vec3 turned(scaled.x * cosYaw + scaled.z * sinYaw, scaled.y, -scaled.x * sinYaw + scaled.z * cosYaw);
  return position + turned;
}

void Collider::OnEnable() { GetEngine().Module<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  if (auto* world = GetEngine().FindModule<PhysicsWorld>()) world->RemoveCollider(*this);
}

}  // namespace tc
