/*
 * Passes each enabling or disabling of an obstacle on to NavWorld, which closes or reopens the
 * polygons under its box.
 */
#include "engine/nav/nav_obstacle.h"

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"

namespace tc {

TC_REGISTER_COMPONENT(NavObstacle);

void NavObstacle::OnEnable() { GetEngine().Module<NavWorld>().ObstacleSwitched(*this); }

void NavObstacle::OnDisable() {
  if (auto* world = GetEngine().FindModule<NavWorld>()) world->ObstacleSwitched(*this);
}

}  // namespace tc
