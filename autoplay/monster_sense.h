// MonsterSense: what the bot sees of the room monsters — which of them are after the player, and
// a heading that keeps clear of them on the way to a goal.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace tc {

class Engine;

// Positions of the monsters of the player's room that are up and coming for it (taunting, hunting
// or striking) within `range` of `from`.
std::vector<Vec3> MonstersAfterThePlayer(Vec3 from, float range);

// `direction` (unit, on the ground plane) when it leads nowhere near such a monster; otherwise the
// nearest heading over open navigation mesh that does, or `direction` when none does.
Vec2 KeepClearOfMonsters(Engine& engine, Vec3 from, Vec2 direction);

}  // namespace tc
