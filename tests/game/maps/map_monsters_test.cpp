// Monsters in level maps: each `M` a monster of the room it stands in, and one director for them.
#include <gtest/gtest.h>

#include <string>

#include "game/maps/level_map.h"
#include "game/maps/map_scene.h"

namespace tc {
namespace {

// Builds scenes from small text maps and checks the JSON that comes out: monster instances with
// their room numbers, and one MonsterController component when the map has monsters, none when it
// has not. Both tests pass ReadLevelMap's result to BuildLevelScene, then query the scene through
// two helpers, one picking objects by prefab, the other counting components by type. The helpers
// look at the scene's top-level objects alone, so nested children are not searched.
std::vector<nlohmann::json> ObjectsWithPrefab(const nlohmann::json& scene, const std::string& prefab) {
  std::vector<nlohmann::json> found;
  for (const nlohmann::json& object : scene["objects"]) {
    if (object.value("prefab", "") == prefab) found.push_back(object);
  }
  return found;
}

// Counts only what an object lists under "components" itself: a component inside an instance's
// "overrides", such as the Monster ones below, adds nothing.
int CountComponents(const nlohmann::json& scene, const std::string& type) {
  int count = 0;
  for (const nlohmann::json& object : scene["objects"]) {
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      if (component.value("type", "") == type) ++count;
    }
  }
  return count;
}

TEST(MapMonsters, EachMonsterBelongsToTheRoomItStandsInAndOneDirectorLeadsThem) {
  nlohmann::json scene =
      BuildLevelScene(ReadLevelMap("map:\n"
                                   "#########\n"
                                   "#_C__M__#\n"
                                   "#.......#\n"
                                   "####D####\n"
                                   "#M.K..M.#\n"
                                   "#...P...#\n"
                                   "#########\n",
                                   "x.level"));
  std::vector<nlohmann::json> monsters = ObjectsWithPrefab(scene, "monster");
  // Stops the test on any other count, because the loop below indexes the three entries of
  // expected by monster.
  ASSERT_EQ(monsters.size(), 3u);
  // Reading order: the one by the crown first.
  const std::pair<const char*, int> expected[] = {{"Monster1", 2}, {"Monster2", 1}, {"Monster3", 1}};
  // Room 1 is the player's, below the door D; the M above the door is in room 2.
  for (size_t i = 0; i < monsters.size(); ++i) {
    EXPECT_EQ(monsters[i]["name"], expected[i].first);
    const nlohmann::json& override = monsters[i]["overrides"][0];
    EXPECT_EQ(override["path"], ".");
    EXPECT_EQ(override["components"][0]["type"], "Monster");
    EXPECT_EQ(override["components"][0]["CurrentRoomNumber"], expected[i].second) << expected[i].first;
  }
  EXPECT_EQ(CountComponents(scene, "MonsterController"), 1);
}

TEST(MapMonsters, ALevelWithoutMonstersHasNoDirector) {
  nlohmann::json scene = BuildLevelScene(ReadLevelMap("map:\n#####\n#_C_#\n#...#\n#_P_#\n#####\n", "x.level"));
  EXPECT_TRUE(ObjectsWithPrefab(scene, "monster").empty());
  EXPECT_EQ(CountComponents(scene, "MonsterController"), 0);
}

}  // namespace
}  // namespace tc
