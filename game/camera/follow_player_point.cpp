#include "game/camera/follow_player_point.h"

#include "engine/core/engine.h"
#include "game/actors/player.h"

namespace tc {

namespace {

constexpr float kJitterRadius = 0.3f;
// The share of the way to the player made each physics step.
constexpr float kFollowShare = 0.1f;

// Uniform in the unit ball: draw in the cube and keep the first point inside.
Vec3 InsideUnitSphere(Random& random) {
  for (;;) {
    Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1) return p;
  }
}

}  // namespace

void FollowPlayerPoint::Reflect(TypeBuilder<FollowPlayerPoint>& t) {
  t.Field("_isFollow", &FollowPlayerPoint::_isFollow);
  t.Method("Shake", &FollowPlayerPoint::Shake).Method("DisableFollow", &FollowPlayerPoint::DisableFollow);
}

void FollowPlayerPoint::Start() {
  if (!Player::Instance) return;
  _player = &Player::Instance->GetNode();
  GetNode().SetPosition(_player->Position());
}

void FollowPlayerPoint::FixedUpdate() {
  if (!_isFollow || !_player) return;
  Vec3 target = _player->Position();
  if (_isShake) target += InsideUnitSphere(GetEngine().GetRandom()) * kJitterRadius;
  Vec3 position = GetNode().Position();
  GetNode().SetPosition(position + (target - position) * kFollowShare);
  if (!_isShake || _shakeTime <= 0) return;
  _shakeTime -= GetEngine().GetTime().fixedDeltaTime;
  if (_shakeTime <= 0) _isShake = false;
}

void FollowPlayerPoint::Shake(float time) {
  _shakeTime = time;
  _isShake = true;
}

void FollowPlayerPoint::DisableFollow() { _isFollow = false; }

TC_REGISTER_COMPONENT(FollowPlayerPoint);

}  // namespace tc
