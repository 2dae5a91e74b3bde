// Stand-ins for the rivals that pickups act on: they note the knock-backs they are handed.
#pragma once

#include <vector>

#include "engine/scene/reflection.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"

namespace tc {

// A rival that notes who pushed it from where; its levels and damage are the real rival's.
class RivalStandIn : public Enemy {
 public:
  static void Reflect(TypeBuilder<RivalStandIn>& t) { t.Field("_initialLevel", &RivalStandIn::_initialLevel); }
  void GetPushed(Vec3 sourcePos, const GameObject* by = nullptr) override {
    (void)by;
    pushedFrom.push_back(sourcePos);
  }

  // Holds `key` in hand, as a key picked up is held.
  void HoldKey(Node& key) {
    key.SetParent(&GetNode(), true);
    _keyParent = &GetNode();
    _keyObject = &key;
    HasKey = true;
  }

  std::vector<Vec3> pushedFrom;

 protected:
  void Start() override {
    Enemy::Start();
    SetLevel(_initialLevel);
  }

 private:
  std::int32_t _initialLevel = 1;
};

// A director whose list of rivals the scene writes.
class RivalsStandIn : public EnemyController {
 public:
  static void Reflect(TypeBuilder<RivalsStandIn>& t) { t.Field("Enemies", &RivalsStandIn::Enemies); }
};

TC_REGISTER_COMPONENT(RivalStandIn);
TC_REGISTER_COMPONENT(RivalsStandIn);

}  // namespace tc
