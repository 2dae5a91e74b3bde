/*
 * Passes an agent's requests on to the engine's NavWorld. Enabling the component adds the agent
 * there and disabling removes it, so destination and warp requests made while it is off return
 * false without reaching the world.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"

namespace tc {

TC_REGISTER_COMPONENT(NavAgent);

bool NavAgent::SetDestination(Vec3 target) {
  if (!IsActiveAndEnabled()) return false;
  return GetEngine().Module<NavWorld>().SetDestination(*this, target);
}

void NavAgent::ResetPath() {
  // Cleared before the lookup, so the destination is dropped even when no NavWorld is found.
  _hasDestination = false;
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->ResetPath(*this);
}

void NavAgent::SetSpeed(float speed) {
  // Stored first, so the speed is kept without a world, and is already in place when the world is
  // told of the change.
  _speed = speed;
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->ParametersChanged(*this);
}

void NavAgent::SetAcceleration(float acceleration) {
  _acceleration = acceleration;
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->ParametersChanged(*this);
}

bool NavAgent::IsOnNavMesh() const {
  if (!IsActiveAndEnabled()) return false;
  auto* world = GetEngine().FindModule<NavWorld>();
  return world && world->IsOnMesh(*this);
}

Vec3 NavAgent::Velocity() const {
  auto* world = GetEngine().FindModule<NavWorld>();
  return world ? world->VelocityOf(*this) : Vec3(0);
}

bool NavAgent::Warp(Vec3 position) {
  if (!IsActiveAndEnabled()) return false;
  return GetEngine().Module<NavWorld>().Warp(*this, position);
}

void NavAgent::OnEnable() { GetEngine().Module<NavWorld>().AddAgent(*this); }

void NavAgent::OnDisable() {
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->RemoveAgent(*this);
}

}  // namespace tc
