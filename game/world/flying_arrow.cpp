#include "game/world/flying_arrow.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/random.h"
#include "game/audio/sound_manager.h"
#include "game/tween/curves.h"

namespace tc {

namespace {

// Every flight's arc is a little higher or lower than the last, and the drift adds up.
constexpr float kHeightJitter = 0.2f;
// Degrees of pitch per second of flight, centred on the start pitch at mid-flight.
constexpr float kPitchPerSecond = 15;

}  // namespace

void FlyingArrow::Reflect(TypeBuilder<FlyingArrow>& t) {
  t.Field("_flyHeight", &FlyingArrow::_flyHeight).Field("_flyingTime", &FlyingArrow::_flyingTime);
}

void FlyingArrow::StartFlyToTarget(float damage) {
  _flyingTimer = 0;
  _isFlying = true;
  _damage = damage;
  Node& node = GetNode();
  _startPos = node.Position();
  _flyHeight += GetEngine().GetRandom().Range(-kHeightJitter, kHeightJitter);
  if (_targetPoint) node.LookAt(*_targetPoint);
  _startRotation = node.EulerAngles();
}

void FlyingArrow::Update() {
  if (!_isFlying) return;
  // The timer moves first: the arrow is never drawn at its start point after launch.
  _flyingTimer += GetEngine().GetTime().deltaTime;
  Node& node = GetNode();
  Vec3 end = _targetPoint ? _targetPoint->Position() + kLandingHeight : _startPos;
  node.SetPosition(Parabola(_startPos, end, _flyHeight, _flyingTimer / _flyingTime));
  float pitch = _startRotation.x + (_flyingTimer - 0.5f * _flyingTime) * kPitchPerSecond;
  node.SetEulerAngles(Vec3(pitch, _startRotation.y, _startRotation.z));
  if (_flyingTimer <= _flyingTime) return;
  _isFlying = false;
  GetGameObject().SetActive(false);
  if (SoundManager::Instance) SoundManager::Instance->BowHitAt(node.Position());
}

TC_REGISTER_COMPONENT(FlyingArrow);

}  // namespace tc
