#include "app/sandbox/wanderer.h"

#include "engine/core/engine.h"

namespace tc {

void Wanderer::Start() { PickTarget(); }

void Wanderer::PickTarget() {
  Random& random = GetEngine().GetRandom();
  _target = _centre + Vec3(random.Range(-_halfSize.x, _halfSize.x), 0, random.Range(-_halfSize.y, _halfSize.y));
  _target.y = GetNode().Position().y;
}

void Wanderer::Update() {
  Vec3 position = GetNode().Position();
  Vec3 toTarget = _target - position;
  float distance = glm::length(toTarget);
  float step = _speed * GetEngine().GetTime().deltaTime;
  if (distance <= step) {
    GetNode().SetPosition(_target);
    PickTarget();
    return;
  }
  GetNode().SetPosition(position + toTarget * (step / distance));
}

TC_REGISTER_COMPONENT(Wanderer);

}  // namespace tc
