// PickupFixture: a small level with the game's own pickup prefabs, stand-in rivals and monsters,
// and ground pieces placed per test.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/collider.h"
#include "engine/platform/platform.h"
#include "game/actors/monster.h"
#include "tests/game/play/play_fixture.h"
#include "tests/game/world/pickup_stand_ins.h"

namespace tc {

// A rival stand-in tagged "Enemy", at `position`, with its level.
inline nlohmann::json Rival(const std::string& name, Vec3 position, int level = 1) {
  return {{"name", name},
          {"tag", "Enemy"},
          {"position", {position.x, position.y, position.z}},
          {"components",
           {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.3}},
            {{"type", "RivalStandIn"}, {"_initialLevel", level}}}}};
}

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
  // The last trace entry of `event` so far; null when there is none.
  nlohmann::json LastTraced(const std::string& event) {
    nlohmann::json last;
    for (const auto& entry : runner->GetPlatform().Trace().Entries()) {
      if (entry.value("event", "") == event) last = entry;
    }
    return last;
  }
  RivalStandIn& RivalAt(const std::string& path) { return Get<RivalStandIn>(path); }
  Monster& MonsterAt(const std::string& path) { return Get<Monster>(path); }
  bool KnockedDown(const std::string& path) { return MonsterAt(path).State == MonsterBehaviourType::Damaged; }
};

}  // namespace tc
