// MonsterSense: what the bot sees of the room monsters — which of them hunt the player, and a
// heading that keeps clear of them on the way to a goal.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace tc {

class Engine;

// Positions of the monsters of the player's room that hunt it, within `range` of `from`, into
// `found` (whose room is kept: the bot asks every frame).
void MonstersHuntingThePlayer(Vec3 from, float range, std::vector<Vec3>& found);
// Whether any such monster is within `range` of `from`.
bool AnyMonsterHuntsThePlayer(Vec3 from, float range);

// `direction` (unit, on the ground plane) when it leads nowhere near such a monster; otherwise the
// nearest heading over open navigation mesh that does, or `direction` when none does.
Vec2 KeepClearOfMonsters(Engine& engine, Vec3 from, Vec2 direction);

}  // namespace tc
