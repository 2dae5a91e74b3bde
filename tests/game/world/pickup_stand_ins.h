// Stand-ins for the rivals and monsters that pickups act on: they note the damage and the
// knock-backs they are handed, and keep the level the way the real characters do.
#pragma once

#include <vector>

#include "engine/scene/reflection.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster.h"
#include "game/actors/monster_controller.h"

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

class MonsterStandIn : public Monster {
 public:
  static void Reflect(TypeBuilder<MonsterStandIn>& t) { t.Field("State", &MonsterStandIn::State); }
  void GetPushed(Vec3 sourcePos) override { pushedFrom.push_back(sourcePos); }

  std::vector<Vec3> pushedFrom;
};

// Directors whose lists the scene writes.
class RivalsStandIn : public EnemyController {
 public:
  static void Reflect(TypeBuilder<RivalsStandIn>& t) { t.Field("Enemies", &RivalsStandIn::Enemies); }
};

class MonsterRoomsStandIn : public MonsterController {
 public:
  static void Reflect(TypeBuilder<MonsterRoomsStandIn>& t) {
    t.Field("FirstRoomMonsters", &MonsterRoomsStandIn::FirstRoomMonsters)
        .Field("SecondRoomMonsters", &MonsterRoomsStandIn::SecondRoomMonsters)
        .Field("ThirdRoomMonsters", &MonsterRoomsStandIn::ThirdRoomMonsters)
        .Field("FourthRoomMonsters", &MonsterRoomsStandIn::FourthRoomMonsters);
  }
};

TC_REGISTER_COMPONENT(RivalStandIn);
TC_REGISTER_COMPONENT(MonsterStandIn);
TC_REGISTER_COMPONENT(RivalsStandIn);
TC_REGISTER_COMPONENT(MonsterRoomsStandIn);

}  // namespace tc
