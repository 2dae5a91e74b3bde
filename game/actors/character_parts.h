// Character parts: what the player and the rivals do alike with their bodies — the tool of the
// level's ground kind, a key or crown carried to its holder, and the slide of a knock-back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/nav/nav_world.h"
#include "game/core/trace.h"
#include "game/tween/vexa_library.h"
#include "game/world/terrain_controller.h"

namespace tc {

// The entry of a per-ground-kind array for this level's ground; null when the array has none.
template <typename T>
T* ForGroundKind(const std::vector<Ref<T>>& perKind) {
  size_t index = TerrainController::TypeIndex().value_or(0);
  return index < perKind.size() ? perKind[index].Get() : nullptr;
}

// Parents `item` under `holder` where it is and eases it into the holder's place and angles.
inline void CarryTo(Behaviour& carrier, Node& item, Node* holder, float time) {
  item.SetParent(holder, true);
  carrier.StartRoutine(VexaLibrary::LocalSmoothMovement(&item, Vec3(0), time));
  carrier.StartRoutine(VexaLibrary::RotateLocalEuler(&item, Vec3(0), time));
}

// Where a knock-back of `distance` away from `from` ends: normalised in three dimensions before
// the height is dropped, so a push from straight above barely moves; no direction when they meet.
// It stops where the walkable ground does, so no one is knocked through a wall or a closed door
// into the room beyond.
inline Vec3 KnockBackTarget(Engine& engine, Vec3 position, Vec3 from, float distance) {
  Vec3 away = position - from;
  float length = glm::length(away);
  Vec3 dir = length > 0 ? away / length : Vec3(0);
  Vec3 target(position.x + distance * dir.x, position.y, position.z + distance * dir.z);
  if (NavWorld* navigation = engine.FindModule<NavWorld>()) navigation->WalkableLineEnd(position, target, target);
  return target;
}

// The trace's line for a fight: who won, who lost, and both levels.
inline void TraceFight(const Behaviour& from, const GameObject& winner, std::int32_t winnerLevel,
                       const GameObject& loser, std::int32_t loserLevel) {
  TraceEvent(from, "fight",
             {{"winner", TraceName(winner)},
              {"winnerLevel", winnerLevel},
              {"loser", TraceName(loser)},
              {"loserLevel", loserLevel}});
}

}  // namespace tc
