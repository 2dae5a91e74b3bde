// Stored keys: where progress lives in the key-value store. A key never written reads as 0.
#pragma once

#include <string>
#include <string_view>

namespace tc::stored_keys {

// The current level, counted from 1; written as 1 at start-up when absent.
inline constexpr std::string_view kLevel = "Level";
// Written by the win screen, read at start-up: money earned lasts across launches.
inline constexpr std::string_view kMoney = "Money";
// The skin index (0 to 2) the win screen offers next.
inline constexpr std::string_view kFinishSkinCurrentNumber = "FinishSkinCurrentNumber";
// Wins towards the skin on offer, 0 to 3, so progress carries over from level to level.
inline constexpr std::string_view kFinishSkinProgress = "FinishSkinProgress";
// Written when a skin is claimed, as FinishSkinBatIndex; nothing in the game reads it.
inline constexpr std::string_view kBatSkin = "BatSkin";

// The player's settings, 1 on and 0 off; absent reads as on.
inline constexpr std::string_view kSound = "Sound";
inline constexpr std::string_view kMusic = "Music";
inline constexpr std::string_view kVibration = "Vibration";
inline constexpr std::string_view kEffects = "Effects";

// 1 once the skin is claimed: "FinishSkin1Opened" to "FinishSkin3Opened" for indices 0 to 2.
inline std::string FinishSkinOpened(int skinIndex) { return "FinishSkin" + std::to_string(skinIndex + 1) + "Opened"; }

// The three finish skins are the last of the game's nine bat skins: bats 6 to 8 counted from 0.
inline constexpr int kFirstFinishSkinBat = 6;
inline int FinishSkinBatIndex(int skinIndex) { return kFirstFinishSkinBat + skinIndex; }

// Written when a skin is claimed: the bat counted from 1, "OpenBatSkin7" to "OpenBatSkin9".
inline std::string OpenBatSkin(int skinIndex) {
  return "OpenBatSkin" + std::to_string(FinishSkinBatIndex(skinIndex) + 1);
}

}  // namespace tc::stored_keys
