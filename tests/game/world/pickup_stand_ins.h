// Stand-ins for the rivals that pickups act on: they note the damage and the knock-backs they
// are handed, and keep the level the way the real rivals do.
#pragma once

#include <vector>

#include "engine/scene/reflection.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"

namespace tc {

struct DamageTaken {
  TrapTypes type;
  std::int32_t damage;
  Vec3 from;
};

class RivalStandIn : public Enemy {
 public:
  static void Reflect(TypeBuilder<RivalStandIn>& t) { t.Field("_level", &RivalStandIn::_level); }
  void GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos) override {
    damages.push_back({damageType, damage, damagePos});
    Enemy::GetDamage(damageType, damage, damagePos);
  }
  void GetPushed(Vec3 sourcePos) override { pushedFrom.push_back(sourcePos); }

  std::vector<DamageTaken> damages;
  std::vector<Vec3> pushedFrom;
};

// A director whose list of rivals the scene writes.
class RivalsStandIn : public EnemyController {
 public:
  static void Reflect(TypeBuilder<RivalsStandIn>& t) { t.Field("Enemies", &RivalsStandIn::Enemies); }
};

TC_REGISTER_COMPONENT(RivalStandIn);
TC_REGISTER_COMPONENT(RivalsStandIn);

}  // namespace tc
