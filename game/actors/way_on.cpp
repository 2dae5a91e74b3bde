/*
 * Tells whether anything worth walking to is within the player's reach, trying free crowns, then
 * keys, then live rivals with keys, and stopping at the first path found. The state checks stand
 * before each path search, so no search is spent on a target that would not count.
 */
#include "game/actors/way_on.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"

namespace tc {

namespace {

// Asks the navigation mesh for the ways from the player's place.
class WaysFromThePlayer {
 public:
  WaysFromThePlayer(NavWorld& navigation, Vec3 from) : _navigation(navigation), _from(from) {}

  // Only the yes or no matters here; the corners are scratch space kept between searches.
  bool Reaches(Vec3 to) { return _navigation.FindPath(_from, to, _corners); }

 private:
  NavWorld& _navigation;
  Vec3 _from;
  std::vector<Vec3> _corners;
};

}  // namespace

bool PlayerHasAWayOn(Engine& engine, const EnemyController& rivals) {
  Player* player = Player::Instance.Get();
  NavWorld* navigation = engine.FindModule<NavWorld>();
  // Whatever cannot be judged counts as a way on, so a missing mesh is never taken for a dead end.
  if (!player || !player->IsAlive || player->HasKey || !navigation || !navigation->HasMesh()) return true;
  WaysFromThePlayer ways(*navigation, player->GetNode().Position());
  for (FinishStand* stand : engine.FindAll<FinishStand>()) {
    if (stand->CrownIsFree() && ways.Reaches(stand->GetNode().Position())) return true;
  }
  for (const Ref<Key>& key : rivals.Keys) {
    if (key && key->CanBeTaken() && ways.Reaches(key->GetNode().Position())) return true;
  }
  for (const Ref<Enemy>& rival : rivals.Enemies) {
    if (rival && rival->IsAlive && rival->CarriesKey() && ways.Reaches(rival->GetNode().Position())) return true;
  }
  return false;
}

}  // namespace tc
