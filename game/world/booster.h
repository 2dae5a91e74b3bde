// Booster: a pickup that raises the level of whoever takes it. For now only what the player
// calls; the pickup's own behaviour comes with the boosters' work.
#pragma once

#include "engine/core/behaviour.h"

namespace tc {

class Enemy;

class Booster : public Behaviour {
 public:
  // The player touched its collect collider (already retagged "Untagged").
  virtual void UsingByPlayer() {}
  // A rival touched it (already retagged "Untagged").
  virtual void UsingByEnemy(Enemy& enemy) { (void)enemy; }
};

}  // namespace tc
