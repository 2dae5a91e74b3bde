// PickupFixture: a small level with the game's own pickup prefabs, rivals and monsters without
// their models, and ground pieces placed per test.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "game/actors/enemy.h"
#include "game/actors/monster.h"
#include "tests/game/play/play_fixture.h"

namespace tc {

// A rival tagged "Enemy", at `position`, with its level and nothing of its body but a collider.
inline nlohmann::json Rival(const std::string& name, Vec3 position, int level = 1) {
  return {{"name", name},
          {"tag", "Enemy"},
          {"position", {position.x, position.y, position.z}},
          {"components",
           {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.3}},
            {{"type", "Enemy"}, {"_startLevel", level}}}}};
}

// The rival director; after the rivals, so it lists them all, in scene order.
inline nlohmann::json RivalDirector() { return {{"name", "Rivals"}, {"components", {{{"type", "EnemyController"}}}}}; }

// A room monster of room `room`, without its model: enough to be hit and knocked down.
inline nlohmann::json RoomMonster(const std::string& name, Vec3 position, int room = 1) {
  return {{"name", name},
          {"tag", "Monster"},
          {"position", {position.x, position.y, position.z}},
          {"components",
           {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.3}},
            {{"type", "Monster"}, {"CurrentRoomNumber", room}}}}};
}

// The monster director; after the monsters, so it finds them all when it sorts them by room.
inline nlohmann::json MonsterDirector() {
  return {{"name", "Monsters"}, {"components", {{{"type", "MonsterController"}}}}};
}

inline nlohmann::json GroundPiece(const std::string& name, Vec3 position) {
  return {{"name", name},
          {"tag", "TerrainHelpPart"},
          {"position", {position.x, position.y, position.z}},
          {"components", {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.2}}}}};
}

// An instance of one of the game's prefabs, with the fields of its root's `component` overridden.
inline nlohmann::json PrefabAt(const std::string& prefab, const std::string& name, Vec3 position,
                               const std::string& component = "", nlohmann::json fields = nlohmann::json::object()) {
  nlohmann::json instance = {{"prefab", prefab}, {"name", name}, {"position", {position.x, position.y, position.z}}};
  if (!component.empty()) {
    fields["type"] = component;
    instance["overrides"] = {{{"path", "."}, {"components", {fields}}}};
  }
  return instance;
}

class PickupFixture : public PlayFixture {
 protected:
  PickupFixture() : PlayFixture(true) {}

  // A contact of `object`'s collider with the collider on `touched`, as the physics step reports it
  // to `touched`'s behaviours.
  template <class T>
  void Touch(T& behaviour, const std::string& toucherPath) {
    behaviour.OnTriggerEnter(*Object(toucherPath).GetComponent<Collider>());
  }
  bool Active(const std::string& path) { return Object(path).ActiveInHierarchy(); }
  Enemy& RivalAt(const std::string& path) { return Get<Enemy>(path); }
  // A key of the game's prefab, far from everything, that the rival at `rivalPath` takes the way
  // its contact handler does; the key's model, which the rival now carries.
  Node& HandKeyTo(const std::string& rivalPath) {
    GameObject* key = GetEngine().Instantiate("key");
    EXPECT_NE(key, nullptr);
    key->GetNode().SetPosition(Vec3(100, 0, 100));
    Collider* collect = nullptr;
    for (Node* child : key->GetNode().Children()) {
      if (child->GetGameObject().Name() == "Collect") collect = child->GetGameObject().GetComponent<Collider>();
    }
    EXPECT_NE(collect, nullptr);
    RivalAt(rivalPath).OnTriggerEnter(*collect);
    EXPECT_TRUE(RivalAt(rivalPath).CarriesKey()) << rivalPath;
    return *RivalAt(rivalPath).GetKeyTransform();
  }
  // How many times the trace tells of `who` being pushed.
  size_t PushesOf(const std::string& who) {
    size_t count = 0;
    for (const nlohmann::json& entry : Traced("pushed")) count += entry["who"] == who ? 1 : 0;
    return count;
  }
  Monster& MonsterAt(const std::string& path) { return Get<Monster>(path); }
  bool KnockedDown(const std::string& path) { return MonsterAt(path).State == MonsterBehaviourType::Damaged; }
};

}  // namespace tc
