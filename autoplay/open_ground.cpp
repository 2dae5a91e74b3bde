#include "autoplay/open_ground.h"

#include <cmath>

#include "autoplay/ground_distance.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"

namespace tc {

namespace {

// A probe must land this near the open mesh, or the way runs into a wall; probes go this far
// apart, well under a wall's thickness.
constexpr float kOpenTolerance = 0.5f;
constexpr float kProbeStep = 0.6f;

bool OnOpenMesh(NavWorld& navigation, Vec3 probe) {
  Vec3 onMesh;
  return navigation.SamplePosition(probe, 1, onMesh) && GroundDistance(probe, onMesh) < kOpenTolerance;
}

}  // namespace

bool IsOpenGround(Engine& engine, Vec3 from, Vec3 to) {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  if (!navigation || !navigation->HasMesh()) return true;
  // Probing only the end would jump a wall thinner than the way and run the player into it.
  int steps = static_cast<int>(std::ceil(GroundDistance(from, to) / kProbeStep));
  for (int i = 1; i <= steps; ++i) {
    if (!OnOpenMesh(*navigation, glm::mix(from, to, static_cast<float>(i) / static_cast<float>(steps)))) return false;
  }
  return true;
}

}  // namespace tc
