// The shared vocabulary as scenes and the store see it: enumeration names and numbers, skin keys.
#include <gtest/gtest.h>

#include "engine/platform/key_value_store.h"
#include "engine/scene/field_codec.h"
#include "game/core/enumerations.h"
#include "game/core/stored_keys.h"

namespace tc {
namespace {

// Names in the order of their numbers, from 0.
template <class E>
void ExpectNamesInOrder(const std::vector<std::string_view>& names) {
  // The sizes must match before the loop indexes both lists. A failed ASSERT leaves this helper,
  // not the test that called it, so the enumerations after it are still checked.
  ASSERT_EQ(EnumNames<E>::List().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    // The cast takes the position as the number, so it holds only while the values run from 0
    // without gaps.
    E value = static_cast<E>(i);
    EXPECT_EQ(EnumName(value), names[i]);
    // Scenes may give either the name or the number.
    LoadContext context;
    // Both targets start at number 0, so from i = 1 on a Read that left its target alone would
    // show: "Walk" has to turn 0 into 1.
    E byName{};
    FieldCodec<E>::Read(nlohmann::json(names[i]), byName, context);
    E byNumber{};
    FieldCodec<E>::Read(nlohmann::json(i), byNumber, context);
    EXPECT_EQ(byName, value);
    EXPECT_EQ(byNumber, value);
  }
}

TEST(Vocabulary, EnumerationsHaveTheirNumbersAndNames) {
  ExpectNamesInOrder<States>({"Idle", "Walk", "Cut", "Fight", "Die", "Win"});
  ExpectNamesInOrder<TrapTypes>({"Frost", "Light", "Bomb", "Rocket"});
  ExpectNamesInOrder<EnemyBehaviourTypes>({"Idle", "GoToTrap", "GoToBooster", "GoToUpgrade", "GoToAttack", "Die"});
  ExpectNamesInOrder<MonsterBehaviourType>({"Idle", "Taunt", "Hunt", "Attack", "Damaged", "Death"});
  ExpectNamesInOrder<CameraStates>({"Play", "Fight", "Finish", "Lose"});
  ExpectNamesInOrder<TerrainType>({"Sand", "Grass", "Dirt", "Stone"});
}

TEST(Vocabulary, UnknownEnumerationNameIsRefusedNamingTheChoices) {
  LoadContext context;
  context.file = "Level.json";
  TerrainType type{};
  // FAIL returns from the test instead of throwing, so the catch below cannot swallow it.
  try {
    FieldCodec<TerrainType>::Read(nlohmann::json("Mud"), type, context);
    FAIL() << "read an unknown name";
  } catch (const LoadError& error) {
    EXPECT_NE(std::string(error.what()).find("expected one of Sand, Grass, Dirt, Stone"), std::string::npos);
  }
}

// The two key families count from different numbers: a finish skin's key carries index + 1, a bat
// skin's index + 7, so index 2 gives 3 and 9.
TEST(Vocabulary, SkinKeysForEachSkinIndex) {
  EXPECT_EQ(stored_keys::FinishSkinOpened(0), "FinishSkin1Opened");
  EXPECT_EQ(stored_keys::FinishSkinOpened(2), "FinishSkin3Opened");
  EXPECT_EQ(stored_keys::OpenBatSkin(0), "OpenBatSkin7");
  EXPECT_EQ(stored_keys::OpenBatSkin(2), "OpenBatSkin9");
}

TEST(Vocabulary, EveryStoredKeyHasARangeHoldingWhatTheGameWritesUnderIt) {
  // A key without a range gives false, so it fails the EXPECT_TRUE lines below. Both ends of a
  // range belong to it.
  auto holds = [](const std::string& key, std::int32_t value) {
    const StoredRange* range = FindStoredRange(key);
    return range && value >= range->least && value <= range->most;
  };
  EXPECT_TRUE(holds(std::string(stored_keys::kLevel), 1));
  EXPECT_FALSE(holds(std::string(stored_keys::kLevel), 0));
  EXPECT_TRUE(holds(std::string(stored_keys::kMoney), 0));
  // A skin number above 2 still means something: the search wraps to the first skin.
  EXPECT_TRUE(holds(std::string(stored_keys::kFinishSkinCurrentNumber), 5));
  EXPECT_FALSE(holds(std::string(stored_keys::kFinishSkinProgress), 4));
  // The bat index a finish skin hands out is stored under another key, so it has to fit that key's
  // range too.
  for (int skin = 0; skin < 3; ++skin) {
    EXPECT_TRUE(holds(stored_keys::FinishSkinOpened(skin), 1)) << skin;
    EXPECT_TRUE(holds(stored_keys::OpenBatSkin(skin), 1)) << skin;
    EXPECT_TRUE(holds(std::string(stored_keys::kBatSkin), stored_keys::FinishSkinBatIndex(skin))) << skin;
  }
}

}  // namespace
}  // namespace tc
