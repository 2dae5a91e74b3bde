// OpenGround: whether the player can walk a straight line over the navigation mesh — the bot's
// test of a heading or a point off its route before it steers there.
#pragma once

#include "engine/core/math.h"

namespace tc {

class Engine;

// Is the straight way from `from` to `to` open all along? Without a navigation mesh, every way is.
bool IsOpenGround(Engine& engine, Vec3 from, Vec3 to);

}  // namespace tc
