/*
 * Steps the node straight toward the ground point under the pointer while it is held, and leaves
 * it in place when ScreenToGround finds none.
 */
#include "app/sandbox/pointer_follower.h"

#include "app/camera_placement.h"
#include "app/sandbox/move_towards.h"
#include "engine/core/engine.h"

namespace tc {

void PointerFollower::Update() {
  Input& input = GetEngine().GetInput();
  if (!input.PointerHeld()) return;
  std::optional<Vec3> target = ScreenToGround(GetEngine(), input.PointerPosition(), _height);
  if (!target) return;
  GetNode().SetPosition(MoveTowards(GetNode().Position(), *target, _speed * GetEngine().GetTime().deltaTime));
}

TC_REGISTER_COMPONENT(PointerFollower);

}  // namespace tc
