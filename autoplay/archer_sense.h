// ArcherSense: what the bot sees of the archer posts — the ranges a player whose last level one
// arrow would take keeps out of on its way, unless the way ends inside one.
#pragma once

#include "engine/core/math.h"

namespace tc {

class Engine;

// `waypoint`, or a point just outside an archer's range when the straight way from `from` to
// `waypoint` would cut into it while `from` and the `goal` the way leads to lie outside, and an
// arrow would be fatal.
Vec3 AroundArcherRanges(Engine& engine, Vec3 from, Vec3 waypoint, Vec3 goal);

}  // namespace tc
