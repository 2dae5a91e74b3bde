// GroundDistance: how far apart two points are on the ground plane, heights left out — the bot's
// measure of every way and reach.
#pragma once

#include "engine/core/math.h"

namespace tc {

inline float GroundDistance(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

}  // namespace tc
