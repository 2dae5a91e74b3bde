// Tags: what a contact handler compares the touching object's tag with, whole and case-sensitive.
#pragma once

#include <string_view>

#include "engine/core/game_object.h"

namespace tc::tags {

// The player's body. There is one player a level, so handlers act on Player::Instance rather
// than on the touching object.
inline constexpr std::string_view kPlayer = "Player";
// A rival's main collider, on the object that carries its Enemy.
inline constexpr std::string_view kEnemy = "Enemy";
// A collider on a child of a rival; its Enemy is found among the parents.
inline constexpr std::string_view kEnemyBody = "EnemyBody";
inline constexpr std::string_view kMonster = "Monster";
// A help piece of the diggable ground.
inline constexpr std::string_view kTerrainHelpPart = "TerrainHelpPart";
// Collect colliders, each on a child of the object that owns the pickup.
inline constexpr std::string_view kKey = "Key";
inline constexpr std::string_view kTrap = "Trap";
inline constexpr std::string_view kBooster = "Booster";
// A door's closing trigger, on a child of the Door.
inline constexpr std::string_view kCloseDoor = "CloseDoor";
// The crown on the finish stand, on a child of the FinishStand.
inline constexpr std::string_view kCrown = "Crown";
// Written onto a consumed pickup before its own operation runs, so that a second character
// touching it in the same step passes it by.
inline constexpr std::string_view kUntagged = ::tc::kUntagged;

}  // namespace tc::tags
