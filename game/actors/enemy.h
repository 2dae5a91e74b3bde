// Enemy: a rival bot. For now only what the player and the tool hitboxes ask of it; the bot's
// navigation, pickups and its own side of fights are filled in by the rivals' own work.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Enemy : public Behaviour {
 public:
  virtual std::int32_t Level() const { return _level; }
  virtual void SetLevel(std::int32_t value) { _level = value; }
  // The model of the key it carries, while HasKey.
  virtual Node* GetKeyTransform() const { return _keyObject.Get(); }
  // The bot resolves a fight with the player (its tool touched the player, or the player's tool
  // touched a stronger bot).
  virtual void FightWithPlayer() {}
  // Its tool touched another bot.
  virtual void FightWithEnemy(Enemy* other) { (void)other; }
  // Knocked away from a world position by a stronger character.
  virtual void GetPushed(Vec3 sourcePos) { (void)sourcePos; }
  // Having opened a door with its key, the bot heads off into the new room.
  virtual void SetRandomPointTarget() {}

  bool IsAlive = true;
  bool HasKey = false;
  // Counted from 1; one more for every door it opens.
  std::int32_t CurrentRoomNumber = 1;

 protected:
  std::int32_t _level = 1;
  Ref<Node> _keyObject;
};

}  // namespace tc
