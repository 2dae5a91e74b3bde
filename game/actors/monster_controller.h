// MonsterController: the monster director of a level with room monsters. For now only what the
// level controller calls; the monsters and their rooms are filled in by the monsters' own work.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/registered_instance.h"

namespace tc {

class Monster;

class MonsterController : public Behaviour {
 public:
  // Absent in a level without monsters: test it before use.
  static inline RegisteredInstance<MonsterController> Instance;

  // The first touch of the level wakes the monsters of the first room.
  virtual void StartGame() {}
  // The player handed its key in at a door and moved on to the next room.
  virtual void PlayerMoveToNextRoom() {}

  // The monsters of each room, by the player's room number.
  std::vector<Ref<Monster>> FirstRoomMonsters;
  std::vector<Ref<Monster>> SecondRoomMonsters;
  std::vector<Ref<Monster>> ThirdRoomMonsters;
  std::vector<Ref<Monster>> FourthRoomMonsters;

 protected:
  void Awake() override;
};

}  // namespace tc
