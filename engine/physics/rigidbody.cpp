/*
 * Signs the body on with the physics world when enabled and off when disabled.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace tc {

TC_REGISTER_COMPONENT(Rigidbody);

void Rigidbody::OnEnable() { GetEngine().Module<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  // With no world there is no list to leave.
  if (auto* world = GetEngine().FindModule<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace tc
