// Stand-ins for the rivals, pickups, doors and directors that later work fills in: they note
// what the player asks of them and do the little the player's side relies on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player.h"
#include "game/world/booster.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"
#include "game/world/trap.h"

namespace tc {

// A rival with a level and perhaps a key; when it is the stronger one it pushes the player, as
// the rival's own fight will.
class EnemyStandIn : public Enemy {
 public:
  static void Reflect(TypeBuilder<EnemyStandIn>& t) {
    t.Field("_level", &EnemyStandIn::_level).Field("HasKey", &EnemyStandIn::HasKey);
    t.Field("_keyObject", &EnemyStandIn::_keyObject).Field("_keyParent", &EnemyStandIn::_keyParent);
  }
  void FightWithPlayer() override {
    ++fightsWithPlayer;
    Player& player = *Player::Instance;
    if (player.Level() < Level()) {
      player.GetPushed(GetNode().Position(), &GetGameObject());
      return;
    }
    player.FightWithEnemy(this);
  }
  void GetPushed(Vec3 sourcePos, const GameObject* by) override {
    (void)by;
    pushedFrom.push_back(sourcePos);
  }
  // Takes the crown for itself, as a rival reaching the stand does.
  Node* TakeCrown(FinishStand& stand) { return stand.GetCrown(); }

  int fightsWithPlayer = 0;
  std::vector<Vec3> pushedFrom;
};

class KeyStandIn : public Key {
 public:
  static void Reflect(TypeBuilder<KeyStandIn>& t) { t.Field("_model", &KeyStandIn::_model); }
  Node* KeyWasCollected() override {
    ++collected;
    return _model.Get();
  }
  int collected = 0;
  Ref<Node> _model;
};

class DoorStandIn : public Door {
 public:
  void CloseDoor(GameObject& byWhom, Node* keyObject) override {
    closedBy.push_back(&byWhom);
    keys.push_back(keyObject);
  }
  std::vector<GameObject*> closedBy;
  std::vector<Node*> keys;
};

class TrapStandIn : public Trap {
 public:
  void UsingByPlayer() override { ++used; }
  int used = 0;
};

// Raises the player's level by its health, as a booster does.
class BoosterStandIn : public Booster {
 public:
  static void Reflect(TypeBuilder<BoosterStandIn>& t) { t.Field("_health", &BoosterStandIn::_health); }
  void UsingByPlayer() override {
    ++used;
    Player::Instance->SetLevel(Player::Instance->Level() + _health);
  }
  int used = 0;
  int _health = 1;
};

class EnemyControllerStandIn : public EnemyController {
 public:
  void StartGame() override { ++started; }
  void PlayerMoveToNextRoom() override { ++roomsMoved; }
  int started = 0;
  int roomsMoved = 0;
};

class MonsterControllerStandIn : public MonsterController {
 public:
  void PlayerMoveToNextRoom() override { ++roomsMoved; }
  int roomsMoved = 0;
};

TC_REGISTER_COMPONENT(EnemyStandIn);
TC_REGISTER_COMPONENT(KeyStandIn);
TC_REGISTER_COMPONENT(DoorStandIn);
TC_REGISTER_COMPONENT(TrapStandIn);
TC_REGISTER_COMPONENT(BoosterStandIn);
TC_REGISTER_COMPONENT(EnemyControllerStandIn);
TC_REGISTER_COMPONENT(MonsterControllerStandIn);

}  // namespace tc
