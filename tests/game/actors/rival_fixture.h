// RivalFixture: a small level on a navigation floor with real rivals and their director — each
// rival with its model, key holder, crown point, tool, badge, clipper and colliders — for the
// rivals' own tests and the race board's.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "tests/game/play/play_fixture.h"

namespace tc {

// Builds the JSON for a small rival level: the builders return scene objects, which a test gathers
// into a scene, loads, and then reaches through the fixture's accessors. Objects refer to each
// other by absolute path built from their names, so rivals, keys and point groups belong at the
// top level of the scene under unique names. Point paths are made separately from the points
// themselves, and the two agree only through a shared naming scheme.
struct RivalSetup {
  std::string name;
  Vec3 position{0};
  int level = 1;
  float speed = 4;
};

// Three bare numbers in braces become a JSON array, [x, y, z], the form scene positions take.
inline nlohmann::json ToJson(Vec3 v) { return {v.x, v.y, v.z}; }

// One rival at `setup.position`; paths inside are absolute.
inline nlohmann::json RivalObject(const RivalSetup& setup) {
  std::string root = "/" + setup.name;
  // Agent, animator and life collider all name the rival's own node, where those components sit. A
  // single path in inner braces makes a one-element array, so the tools and their effects are
  // lists. The badge's path is the one it has while still under its rival: "Rival1" gives
  // "/Rival1/Rival1Badge".
  nlohmann::json enemy = {{"type", "Enemy"},
                          {"_startLevel", setup.level},
                          {"_agent", root},
                          {"_model", root + "/Model"},
                          {"_animator", root},
                          {"_keyParent", root + "/Model/KeyHolder"},
                          {"_crownHeadPoint", root + "/Model/CrownPoint"},
                          {"_lifeCollider", root},
                          {"_attackTriggerCollider", root + "/ToolHitbox"},
                          {"_levelInfo", root + "/" + setup.name + "Badge"},
                          {"_clipper", root + "/Clipper"},
                          {"_tools", {root + "/Model/Tool"}},
                          {"_toolsFx", {root + "/Model/Tool/Fx"}},
                          {"_skinMesh", root + "/Model/Skin"}};
  // Named after its rival: the badge leaves the rival at start, to "/<name>Badge".
  nlohmann::json badge = {{"name", setup.name + "Badge"},
                          {"position", {0, 2.5, 0}},
                          {"components",
                           {{{"type", "PlayerLevel"},
                             {"_anchor", root},
                             {"_levelTextTransform", root + "/" + setup.name + "Badge/Number"},
                             {"_levelText", root + "/" + setup.name + "Badge/Number"},
                             {"_tintByPlayersLevel", true}}}},
                          {"children", {{{"name", "Number"}, {"components", {{{"type", "Text3D"}}}}}}}};
  // The agent's radius of 0.4 equals the body sphere's and the one the navigation surface is set
  // up for, so change them together. The tool starts inactive, but its hitbox hangs directly under
  // the rival, outside the tool, so that flag does not reach it. The colliders here are triggers:
  // they report overlaps instead of blocking.
  return {
      {"name", setup.name},
      {"tag", "Enemy"},
      {"position", ToJson(setup.position)},
      {"components",
       {{{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
        {{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.4}},
        {{"type", "Animator"}},
        {{"type", "NavAgent"}, {"_speed", setup.speed}, {"_radius", 0.4}},
        enemy}},
      {"children",
       {{{"name", "Model"},
         {"children",
          {{{"name", "KeyHolder"}, {"position", {0, 1, -0.5}}},
           {{"name", "CrownPoint"}, {"position", {0, 2, 0}}},
           {{"name", "Skin"}, {"components", {{{"type", "MeshFilter"}}, {{"type", "SkinnedMeshRenderer"}}}}},
           {{"name", "Tool"},
            {"active", false},
            {"children", {{{"name", "Fx"}, {"components", {{{"type", "ParticleSystem"}}}}}}}}}}},
        {{"name", "ToolHitbox"},
         {"position", {0, 0.5, 0.8}},
         {"components",
          {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.3}},
           {{"type", "Tool"}, {"_myEnemy", root}}}}},
        {{"name", "Body"}, {"tag", "EnemyBody"}, {"components", {{{"type", "SphereCollider"}, {"_isTrigger", true}}}}},
        badge,
        {{"name", "Clipper"}, {"components", {{{"type", "RuntimeCircleClipper"}, {"radius", 0.6}}}}}}}};
}

// A 60 × 60 floor the rivals walk on, centred at the origin.
inline nlohmann::json NavigationFloor() {
  // This is an array of two objects, not one object. The slab is 0.1 thick and centred at -0.05,
  // which puts its top at height 0; it reaches from -30 to 30 on x and z.
  return nlohmann::json::parse(R"([
    {"name": "Floor", "position": [0, -0.05, 0], "scale": [60, 0.1, 60],
     "components": [{"type": "NavGeometry", "_kind": "WalkableFloor"}]},
    {"name": "Navigation", "components": [{"type": "NavSurface", "_agentRadius": 0.4, "_agentHeight": 1.6}]}
  ])");
}

// A key at `position`, its collect collider tagged "Key".
inline nlohmann::json KeyObject(const std::string& name, Vec3 position) {
  // The collider sits on the child, so a test that hands the key to a rival passes
  // "/<name>/Collect", not the key's own node.
  return {
      {"name", name},
      {"position", ToJson(position)},
      {"components",
       {{{"type", "Key"}, {"_model", "/" + name + "/Model"}, {"_collectCollider", "/" + name + "/Collect"}}}},
      {"children",
       {{{"name", "Model"}},
        {{"name", "Collect"}, {"tag", "Key"}, {"components", {{{"type", "SphereCollider"}, {"_isTrigger", true}}}}}}}};
}

// Named points, as the director's room points.
inline nlohmann::json Points(const std::string& group, const std::vector<Vec3>& positions) {
  // Starting from an explicit array keeps an empty list of positions as [] rather than null.
  nlohmann::json children = nlohmann::json::array();
  for (size_t i = 0; i < positions.size(); ++i) {
    children.push_back({{"name", "P" + std::to_string(i)}, {"position", ToJson(positions[i])}});
  }
  // The group has no position of its own, so at the top level its points' local positions are also
  // their world positions.
  return {{"name", group}, {"children", children}};
}

// Paths to the nodes Points makes: "Rooms" with 3 gives "/Rooms/P0" to "/Rooms/P2". Pass the same
// group name and the number of positions given there, as a larger count names nodes that do not
// exist.
inline nlohmann::json PointPaths(const std::string& group, size_t count) {
  nlohmann::json paths = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i) paths.push_back("/" + group + "/P" + std::to_string(i));
  return paths;
}

class RivalFixture : public PlayFixture {
 protected:
  Enemy& Rival(const std::string& name) { return Get<Enemy>("/" + name); }
  // Dereferences the shared instance unchecked, so a scene with an EnemyController must be loaded
  // first.
  EnemyController& Director() { return *EnemyController::Instance; }
  Node& RivalNode(const std::string& name) { return Object("/" + name).GetNode(); }
};

}  // namespace tc
