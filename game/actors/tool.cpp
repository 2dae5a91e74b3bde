/*
 * Turns trigger contacts into fights: the player's tool answers to objects tagged as enemies, a
 * rival's tool to the player and to other rivals, and neither starts one while its owner cannot
 * act.
 */
#include "game/actors/tool.h"

#include "engine/physics/collider.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/core/tags.h"

namespace tc {

void Tool::Reflect(TypeBuilder<Tool>& t) {
  t.Field("_myEnemy", &Tool::_myEnemy).Field("_isPlayerTool", &Tool::_isPlayerTool);
}

void Tool::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.GetGameObject();
  if (_isPlayerTool) {
    if (!touched.CompareTag(tags::kEnemy) || !Player::Instance || !Player::Instance->CanAct()) return;
    // The touched collider may sit on a child of the rival, so the Enemy is sought up through its
    // parents.
    Player::Instance->FightWithEnemy(touched.GetComponentInParent<Enemy>());
    return;
  }
  // Both tests run: the first may change nothing the second looks at.
  if (touched.CompareTag(tags::kPlayer) && _myEnemy && _myEnemy->CanAct()) _myEnemy->FightWithPlayer();
  if (touched.CompareTag(tags::kEnemy) && _myEnemy && _myEnemy->CanAct()) {
    _myEnemy->FightWithEnemy(touched.GetComponentInParent<Enemy>());
  }
}

TC_REGISTER_COMPONENT(Tool);

}  // namespace tc
