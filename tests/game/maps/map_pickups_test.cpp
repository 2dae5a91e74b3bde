// Pickups on maps: each mark becomes its prefab where it lies, with the settings its kind's header
// line gives every one of that kind; a bad setting gets one message naming the place.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/load_error.h"
#include "game/maps/level_map.h"
#include "game/maps/map_scene.h"

namespace tc {
namespace {

nlohmann::json ObjectsOf(const std::string& text) { return BuildLevelScene(ReadLevelMap(text, "x.level"))["objects"]; }

const nlohmann::json* ObjectNamed(const nlohmann::json& objects, const std::string& name) {
  for (const nlohmann::json& object : objects) {
    if (object.value("name", "") == name) return &object;
  }
  return nullptr;
}

// The fields the instance's overrides give its root component, or none.
nlohmann::json RootFields(const nlohmann::json& instance) {
  if (!instance.contains("overrides")) return nlohmann::json::object();
  return instance["overrides"][0]["components"][0];
}

std::string MessageFor(const std::string& text) {
  try {
    ObjectsOf(text);
  } catch (const LoadError& error) {
    return error.what();
  }
  return "";
}

constexpr const char* kRows =
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "#F.L.B#\n"
    "#X+.+.#\n"
    "#T_A__#\n"
    "#__P__#\n"
    "#######\n";

TEST(MapPickups, EveryMarkIsItsPrefabAndHeaderLinesSetTheirKind) {
  nlohmann::json objects =
      ObjectsOf(std::string("frost: damage 2 radius 4\narcher: range 6.5 period 2\n") + "boosters: 5\n" + kRows);
  struct Case {
    const char* name;
    const char* prefab;
    nlohmann::json fields;
  };
  const Case cases[] = {
      {"FrostTrap1", "trap_frost", {{"type", "Trap"}, {"_damage", 2}, {"_radius", 4}}},
      {"LightTrap1", "trap_light", nlohmann::json::object()},
      {"BombTrap1", "trap_bomb", nlohmann::json::object()},
      {"RocketTrap1", "trap_rocket", nlohmann::json::object()},
      {"Booster1", "booster", {{"type", "Booster"}, {"_health", 5}}},
      // Fewer levels than boosters: the rest keep the prefab's.
      {"Booster2", "booster", nlohmann::json::object()},
      {"UpgradeTool1", "upgrade_tool", nlohmann::json::object()},
      // A post knows its room, so it shoots into no other.
      {"ArcherPost1", "archer_post", {{"type", "ArcherPost"}, {"_range", 6.5}, {"_period", 2.0}, {"_roomNumber", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nlohmann::json* object = ObjectNamed(objects, c.name);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->value("prefab", ""), c.prefab);
    EXPECT_EQ(RootFields(*object), c.fields);
  }
  // Marks stand at their cells: the frost trap one column left of the light trap, two cells apart.
  const nlohmann::json& frost = ObjectNamed(objects, "FrostTrap1")->at("position");
  const nlohmann::json& light = ObjectNamed(objects, "LightTrap1")->at("position");
  EXPECT_FLOAT_EQ(light[0].get<float>() - frost[0].get<float>(), 4);
  EXPECT_FLOAT_EQ(light[2].get<float>(), frost[2].get<float>());
}

TEST(MapPickups, BadSettingsGetOneMessageNamingTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"frost: damage 1.5\n", "x.level:1:8: frost damage is a whole number, not 1.5"},
      {"bomb: radius 2.5\n", "x.level:1:7: bomb radius is a whole number"},
      {"light: speed 3\n", "x.level:1:8:"},
      {"archer: range 0\n", "x.level:1:15: archer range needs a number from 1 to 100"},
      {"boosters: 1 2 3\n", "boosters gives 3 values for 2 '+' marks"},
  };
  for (const auto& [header, expected] : cases) {
    SCOPED_TRACE(header);
    std::string message = MessageFor(std::string(header) + kRows);
    EXPECT_NE(message.find(expected), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tc
