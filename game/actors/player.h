// Player: the character under the player's control. For now only the members the level controller
// calls; movement, contacts, combat and level scaling are filled in by the player's own work.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/flow/registered_instance.h"

namespace tc {

class Player : public Behaviour {
 public:
  static inline RegisteredInstance<Player> Instance;

  // Every touch-down.
  virtual void StartMovePlayer() {}
  // Every physics step while steering during play; `delta` is the finger's displacement.
  virtual void MovePlayer(Vec3 delta) { (void)delta; }
  // The finger lifts, or the level ends.
  virtual void FinishMovePlayer() {}

 protected:
  void Awake() override;
};

}  // namespace tc
