// Stored keys: where progress lives in the key-value store. A key never written reads as 0.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/platform/key_value_store.h"

namespace tc::stored_keys {

// The current level, counted from 1; written as 1 at start-up when absent.
inline constexpr std::string_view kLevel = "Level";
// Written by the win screen, read at start-up: money earned lasts across launches.
inline constexpr std::string_view kMoney = "Money";
// Losses in a row on one level, and that level's number: from three, the lose screen offers SKIP.
inline constexpr std::string_view kLossesInARow = "LossesInARow";
inline constexpr std::string_view kLossesInARowLevel = "LossesInARowLevel";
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

inline constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// The numbers each key means something in. A store file holding a value outside its key's range is
// set aside as damaged, keeping the values in range. A key added to the game adds its row here.
inline constexpr StoredRange kRanges[] = {
    {kLevel, 1, kLargest},
    {kMoney, 0, kLargest},
    {kLossesInARow, 0, kLargest},
    // 0 until a level is lost.
    {kLossesInARowLevel, 0, kLargest},
    {kSound, 0, 1},
    {kMusic, 0, 1},
    {kVibration, 0, 1},
    {kEffects, 0, 1},
    // Any number from 0 up: the skin search starts there and wraps to the first skin.
    {kFinishSkinCurrentNumber, 0, kLargest},
    {kFinishSkinProgress, 0, 3},
    // Any value but 0 counts as claimed.
    {"FinishSkin1Opened", std::numeric_limits<std::int32_t>::min(), kLargest},
    {"FinishSkin2Opened", std::numeric_limits<std::int32_t>::min(), kLargest},
    {"FinishSkin3Opened", std::numeric_limits<std::int32_t>::min(), kLargest},
    // One of the nine bat skins, counted from 0; nothing reads it.
    {kBatSkin, 0, 8},
    {"OpenBatSkin7", 0, 1},
    {"OpenBatSkin8", 0, 1},
    {"OpenBatSkin9", 0, 1},
};

// `value` + `added`, held inside the key's range, so a stored number at its end stays there
// instead of overflowing.
inline std::int32_t AddWithinRange(std::string_view key, std::int32_t value, std::int64_t added) {
  std::int64_t sum = std::int64_t(value) + added;
  const StoredRange* range = FindStoredRange(key);
  std::int64_t least = range ? range->least : std::numeric_limits<std::int32_t>::min();
  std::int64_t most = range ? range->most : kLargest;
  return static_cast<std::int32_t>(sum < least ? least : sum > most ? most : sum);
}

}  // namespace tc::stored_keys
