/*
 * Hands out the player and the listed rivals as plain Character pointers; the returning version
 * goes through the filling one, which clears the vector first and skips empty references.
 */
#include "game/actors/racers.h"

#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"

namespace tc {

Character* PlayerCharacter() { return Player::Instance.Get(); }

std::vector<Character*> RivalCharacters() {
  std::vector<Character*> rivals;
  GatherRivalCharacters(rivals);
  return rivals;
}

void GatherRivalCharacters(std::vector<Character*>& rivals) {
  rivals.clear();
  if (!EnemyController::Instance) return;
  for (const Ref<Enemy>& rival : EnemyController::Instance->Enemies) {
    if (rival) rivals.push_back(rival.Get());
  }
}

}  // namespace tc
