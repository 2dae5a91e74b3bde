// Trap: a frost, light, bomb or rocket trap in the ground. For now only what the player calls;
// its blasts and projectiles come with the traps' own work.
#pragma once

#include "engine/core/behaviour.h"

namespace tc {

class Enemy;

class Trap : public Behaviour {
 public:
  // The player touched its collect collider (already retagged "Untagged").
  virtual void UsingByPlayer() {}
  // A rival touched it (already retagged "Untagged").
  virtual void UsingByEnemy(Enemy& enemy) { (void)enemy; }
};

}  // namespace tc
