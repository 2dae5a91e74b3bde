// Trap: a frost, light, bomb or rocket trap in the ground. For now only what the player and the
// bot call; its blasts and projectiles come with the traps' own work.
#pragma once

#include "engine/core/behaviour.h"
#include "game/flow/enumerations.h"

namespace tc {

class Enemy;

class Trap : public Behaviour {
 public:
  // The player touched its collect collider (already retagged "Untagged").
  virtual void UsingByPlayer() {}
  // A rival touched it (already retagged "Untagged").
  virtual void UsingByEnemy(Enemy& enemy) { (void)enemy; }

  TrapTypes Type() const { return _type; }

 protected:
  TrapTypes _type = TrapTypes::Frost;
};

}  // namespace tc
