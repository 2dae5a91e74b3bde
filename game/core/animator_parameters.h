// Animator parameters: the names the characters' animators are driven by, and the player's layer.
#pragma once

#include <string_view>

namespace tc::animator_parameters {

// Bools unless noted.
inline constexpr std::string_view kWalk = "Walk";
inline constexpr std::string_view kPush = "Push";
inline constexpr std::string_view kHit = "Hit";
// Only read and cleared by the game; an animation state may turn it on.
inline constexpr std::string_view kFightHit = "FightHit";
inline constexpr std::string_view kDamage = "Damage";
// Monsters only.
inline constexpr std::string_view kDamaged = "Damaged";
// An int on the player and the rivals (1 or 2 picks the death animation), a bool on a monster.
inline constexpr std::string_view kDeath = "Death";
// Monsters only.
inline constexpr std::string_view kIdle = "Idle";
inline constexpr std::string_view kTaunt = "Taunt";
inline constexpr std::string_view kFinish = "Finish";

// The player's second animator layer, whose weight drops to 0 when movement starts, when it ends
// and at death.
inline constexpr int kPlayerSecondLayer = 1;

}  // namespace tc::animator_parameters
