#include "app/sandbox/pointer_follower.h"

#include "app/camera_placement.h"
#include "engine/core/engine.h"

namespace tc {

void PointerFollower::Update() {
  Input& input = GetEngine().GetInput();
  if (!input.PointerHeld()) return;
  std::optional<Vec3> target = ScreenToGround(GetEngine(), input.PointerPosition(), _height);
  if (!target) return;
  Vec3 position = GetNode().Position();
  Vec3 toTarget = *target - position;
  float distance = glm::length(toTarget);
  float step = _speed * GetEngine().GetTime().deltaTime;
  GetNode().SetPosition(distance <= step ? *target : position + toTarget * (step / distance));
}

TC_REGISTER_COMPONENT(PointerFollower);

}  // namespace tc
