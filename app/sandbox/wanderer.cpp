/*
 * Walks the node to a random point of its area, picking the next on arrival.
 */
#include "app/sandbox/wanderer.h"

#include "app/sandbox/move_towards.h"
#include "engine/core/engine.h"

namespace tc {

void Wanderer::Start() { PickTarget(); }

void Wanderer::PickTarget() {
  Random& random = GetEngine().GetRandom();
  _target = _centre + Vec3(random.Range(-_halfSize.x, _halfSize.x), 0, random.Range(-_halfSize.y, _halfSize.y));
  // Keeps the node's own height, not the centre's.
  _target.y = GetNode().Position().y;
}

void Wanderer::Update() {
  // The last step gives the target itself, so the exact comparison below holds.
  Vec3 position = MoveTowards(GetNode().Position(), _target, _speed * GetEngine().GetTime().deltaTime);
  GetNode().SetPosition(position);
  // Arrived? Then on to the next point.
  if (position == _target) PickTarget();
}

TC_REGISTER_COMPONENT(Wanderer);

}  // namespace tc
