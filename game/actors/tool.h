// Tool: the hitbox of a character's digging tool, where fights start — the player's tool
// fights the rival it touches; a rival's tool fights the player or another rival.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class Enemy;

class Tool : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Tool>& t);

  void OnTriggerEnter(Collider& other) override;

 private:
  // The rival that carries this tool; not read on the player's tool.
  Ref<Enemy> _myEnemy;
  bool _isPlayerTool = false;
};

}  // namespace tc
