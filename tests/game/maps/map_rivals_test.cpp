// Rivals on a map: each R starts a rival named in reading order at its level, in its own room,
// and a map with rivals gets the director with every room's points, the keys of the rooms beyond
// the first among them.
#include <gtest/gtest.h>

#include <string>

#include "game/maps/level_map.h"
#include "game/maps/map_scene.h"

namespace tc {
namespace {

const nlohmann::json* ObjectNamed(const nlohmann::json& objects, const std::string& name) {
  for (const nlohmann::json& object : objects) {
    if (object.value("name", "") == name) return &object;
  }
  return nullptr;
}

// The Enemy fields a rival's instance overrides.
nlohmann::json EnemyOverride(const nlohmann::json& rival) {
  for (const nlohmann::json& override : rival["overrides"]) {
    for (const nlohmann::json& component : override["components"]) {
      if (component.value("type", "") == "Enemy") return component;
    }
  }
  return nullptr;
}

constexpr const char* kThreeRivals =
    "rivals: 4, 2\n"
    "map:\n"
    "#########\n"
    "#_C__R__#\n"
    "####D####\n"
    "#R..K..R#\n"
    "#___P___#\n"
    "#########\n";

TEST(MapRivals, EachRStartsARivalInReadingOrderAtItsLevelInItsRoom) {
  nlohmann::json objects = BuildLevelScene(ReadLevelMap(kThreeRivals, "x.level"))["objects"];
  struct Expected {
    const char* name;
    int level;
    int room;
  };
  // The third has no level of its own in the header: it starts at 1.
  for (Expected e : {Expected{"Rival1", 4, 2}, Expected{"Rival2", 2, 1}, Expected{"Rival3", 1, 1}}) {
    SCOPED_TRACE(e.name);
    const nlohmann::json* rival = ObjectNamed(objects, e.name);
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->value("prefab", ""), "rival");
    nlohmann::json enemy = EnemyOverride(*rival);
    EXPECT_EQ(enemy.value("_startLevel", 0), e.level);
    EXPECT_EQ(enemy.value("CurrentRoomNumber", 0), e.room);
  }
  EXPECT_EQ(ObjectNamed(objects, "Rival4"), nullptr);
}

TEST(MapRivals, AMapWithRivalsGetsTheDirectorWithEveryRoomsPoints) {
  nlohmann::json objects = BuildLevelScene(ReadLevelMap(kThreeRivals, "x.level"))["objects"];
  const nlohmann::json* director = ObjectNamed(objects, "EnemyController");
  ASSERT_NE(director, nullptr);
  const nlohmann::json& fields = (*director)["components"][0];
  EXPECT_EQ(fields.value("type", ""), "EnemyController");
  EXPECT_FALSE(fields["FirstRoomTargets"].empty());
  EXPECT_FALSE(fields["SecondRoomTargets"].empty());
  EXPECT_EQ(fields["FirstDoors"].size(), 1u);
  EXPECT_TRUE(fields["SecondDoors"].empty());
  EXPECT_TRUE(fields["ThirdRoomTargets"].empty());

  nlohmann::json alone = BuildLevelScene(ReadLevelMap("map:\n#####\n#_C_#\n#.P.#\n#####\n", "x.level"))["objects"];
  EXPECT_EQ(ObjectNamed(alone, "EnemyController"), nullptr);
}

TEST(MapRivals, BeyondTheFirstRoomARivalsWanderingTakesInTheRoomsKeys) {
  // Rooms 1 to 3 from the bottom; one key in each room with a door onward.
  nlohmann::json objects =
      BuildLevelScene(ReadLevelMap("rivals: 1\n"
                                   "map:\n"
                                   "#######\n"
                                   "#__C__#\n"
                                   "###D###\n"
                                   "#.K...#\n"
                                   "###D###\n"
                                   "#...K.#\n"
                                   "#R_P__#\n"
                                   "#######\n",
                                   "x.level"))["objects"];
  const nlohmann::json& fields = (*ObjectNamed(objects, "EnemyController"))["components"][0];
  auto wandersTo = [&](const char* room, const std::string& point) {
    for (const nlohmann::json& target : fields[room]) {
      if (target == point) return true;
    }
    return false;
  };
  // Left to chance in the first room, where the player races for it.
  EXPECT_FALSE(wandersTo("FirstRoomTargets", "/Rooms/Room1/Key1"));
  // A rival gone on ahead of the player finds the way on.
  EXPECT_TRUE(wandersTo("SecondRoomTargets", "/Rooms/Room2/Key1"));
  const nlohmann::json* key = ObjectNamed(ObjectNamed(objects, "Rooms")->at("children")[1]["children"], "Key1");
  ASSERT_NE(key, nullptr);
  // Key marks count in reading order, from the top: room 2's is the first.
  EXPECT_EQ((*key)["position"], (*ObjectNamed(objects, "Key1"))["position"]);
}

}  // namespace
}  // namespace tc
