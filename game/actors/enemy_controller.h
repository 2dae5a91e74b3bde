// EnemyController: the rival director of a level with rivals. For now only what the level
// controller calls; the rivals, their rooms and their pickups are filled in by the rivals' own work.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/registered_instance.h"

namespace tc {

class Key;

class EnemyController : public Behaviour {
 public:
  // Absent in a level without rivals: test it before use.
  static inline RegisteredInstance<EnemyController> Instance;

  // The first touch of the level sets the rivals going.
  virtual void StartGame() {}
  // The player handed its key in at a door and moved on to the next room.
  virtual void PlayerMoveToNextRoom() {}

  // The keys still lying in the level, for the rivals to run for.
  std::vector<Ref<Key>> Keys;

 protected:
  void Awake() override;
};

}  // namespace tc
