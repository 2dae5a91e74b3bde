/*
 * Hands the level's navigation settings to NavWorld, and joins or leaves its list of surfaces as
 * the component is switched.
 */
#include "engine/nav/nav_surface.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"

namespace tc {

TC_REGISTER_COMPONENT(NavSurface);

NavBuildSettings NavSurface::Settings() const {
  // Filled by position, so the order must follow the fields of NavBuildSettings; two swapped
  // floats would still compile.
  return NavBuildSettings{_agentRadius, _agentHeight, _agentMaxClimb, _agentMaxSlope, _cellSize, _cellHeight};
}

void NavSurface::SetAgentSize(float radius, float height) {
  _agentRadius = radius;
  _agentHeight = height;
}

bool NavSurface::Build() { return GetEngine().Module<NavWorld>().Build(); }

void NavSurface::OnEnable() { GetEngine().Module<NavWorld>().AddSurface(*this); }

void NavSurface::OnDisable() {
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->RemoveSurface(*this);
}

}  // namespace tc
