// Stored keys: where progress lives in the key-value store. A key never written reads as 0.
#pragma once

#include <string>
#include <string_view>

namespace tc::stored_keys {

// The current level, counted from 1; written as 1 at start-up when absent.
inline constexpr std::string_view kLevel = "Level";
// Written by the win screen; never read back, so money starts at 0 on every launch.
inline constexpr std::string_view kMoney = "Money";
// The skin index (0 to 2) the win screen offers next.
inline constexpr std::string_view kFinishSkinCurrentNumber = "FinishSkinCurrentNumber";
// Written when a skin is claimed; nothing in the game reads it.
inline constexpr std::string_view kBatSkin = "BatSkin";

// 1 once the skin is claimed: "FinishSkin1Opened" to "FinishSkin3Opened" for indices 0 to 2.
inline std::string FinishSkinOpened(int skinIndex) { return "FinishSkin" + std::to_string(skinIndex + 1) + "Opened"; }

// Written when a skin is claimed: "OpenBatSkin7" to "OpenBatSkin9" for indices 0 to 2.
inline std::string OpenBatSkin(int skinIndex) { return "OpenBatSkin" + std::to_string(skinIndex + 7); }

}  // namespace tc::stored_keys
