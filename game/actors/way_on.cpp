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

// Asks the navigation mesh for the ways from one place; kept between calls, as the director
// asks once a second for the whole level.
class WaysFrom {
 public:
  WaysFrom(Engine& engine, NavWorld& navigation, const EnemyController& rivals)
      : _engine(engine), _navigation(navigation), _rivals(rivals) {}

  // A free crown or a key on the ground within walking reach of `from`.
  bool ReachesCrownOrKey(Vec3 from) {
    for (FinishStand* stand : _engine.FindAll<FinishStand>()) {
      if (stand->CrownIsFree() && Reaches(from, stand->GetNode().Position())) return true;
    }
    for (const Ref<Key>& key : _rivals.Keys) {
      if (key && key->CanBeTaken() && Reaches(from, key->GetNode().Position())) return true;
    }
    return false;
  }

  // A live rival carrying a key within walking reach of `from`.
  bool ReachesAKeyCarrier(Vec3 from) {
    for (const Ref<Enemy>& rival : _rivals.Enemies) {
      if (rival && rival->IsAlive && rival->CarriesKey() && Reaches(from, rival->GetNode().Position())) return true;
    }
    return false;
  }

 private:
  bool Reaches(Vec3 from, Vec3 to) { return _navigation.FindPath(from, to, _corners); }

  Engine& _engine;
  NavWorld& _navigation;
  const EnemyController& _rivals;
  std::vector<Vec3> _corners;
};

}  // namespace

bool RaceCanGoOn(Engine& engine, const EnemyController& rivals) {
  Player* player = Player::Instance.Get();
  NavWorld* navigation = engine.FindModule<NavWorld>();
  if (!player || !player->IsAlive || player->HasKey || !navigation || !navigation->HasMesh()) return true;
  WaysFrom ways(engine, *navigation, rivals);
  Vec3 at = player->GetNode().Position();
  if (ways.ReachesCrownOrKey(at) || ways.ReachesAKeyCarrier(at)) return true;
  for (const Ref<Enemy>& rival : rivals.Enemies) {
    if (!rival || !rival->IsAlive) continue;
    if (rival->CarriesKey() || ways.ReachesCrownOrKey(rival->GetNode().Position())) return true;
  }
  return false;
}

}  // namespace tc
