// The shared vocabulary as scenes and the store see it: enumeration names and numbers, skin keys.
#include <gtest/gtest.h>

#include "engine/scene/field_codec.h"
#include "game/flow/enumerations.h"
#include "game/flow/stored_keys.h"

namespace tc {
namespace {

// Names in the order of their numbers, from 0.
template <class E>
void ExpectNamesInOrder(const std::vector<std::string_view>& names) {
  ASSERT_EQ(EnumNames<E>::List().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    E value = static_cast<E>(i);
    EXPECT_EQ(EnumName(value), names[i]);
    // Scenes may give either the name or the number.
    LoadContext context;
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
  try {
    FieldCodec<TerrainType>::Read(nlohmann::json("Mud"), type, context);
    FAIL() << "read an unknown name";
  } catch (const LoadError& error) {
    EXPECT_NE(std::string(error.what()).find("expected one of Sand, Grass, Dirt, Stone"), std::string::npos);
  }
}

TEST(Vocabulary, SkinKeysForEachSkinIndex) {
  EXPECT_EQ(stored_keys::FinishSkinOpened(0), "FinishSkin1Opened");
  EXPECT_EQ(stored_keys::FinishSkinOpened(2), "FinishSkin3Opened");
  EXPECT_EQ(stored_keys::OpenBatSkin(0), "OpenBatSkin7");
  EXPECT_EQ(stored_keys::OpenBatSkin(2), "OpenBatSkin9");
}

}  // namespace
}  // namespace tc
