#include "game/actors/character_pose.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/core/animator_parameters.h"

namespace tc {

TC_REGISTER_COMPONENT(CharacterPose);

namespace {

constexpr float kStepsPerSecond = 9;
constexpr float kSwingsPerSecond = 2.5f;

}  // namespace

void CharacterPose::Start() {
  if (_body) _bodyRest = PoseRest::Of(*_body);
  if (_toolArm) _toolArmRest = PoseRest::Of(*_toolArm);
}

float CharacterPose::Blend(float& weight, bool on) const {
  return BlendPoseWeight(weight, on, GetEngine().GetTime().deltaTime);
}

void CharacterPose::LateUpdate() {
  if (!_animator) return;
  namespace parameter = animator_parameters;
  Blend(_walk, _animator->GetBool(parameter::kWalk));
  Blend(_dig, _animator->GetBool(parameter::kPush));
  Blend(_recoil, _animator->GetBool(parameter::kDamage));
  Blend(_fall, _animator->GetInteger(parameter::kDeath) != 0);
  Blend(_finish, _animator->GetBool(parameter::kFinish));
  // The animator's own clock, so a disabled or slowed animator freezes or slows the pose.
  float time = _animator->StateTime();
  PoseBody(time);
  PoseToolArm(time);
}

void CharacterPose::PoseBody(float time) {
  if (!_body) return;
  float bob = std::abs(std::sin(time * kStepsPerSecond)) * 0.12f * _walk;
  float hop = std::abs(std::sin(time * 5.0f)) * 0.5f * _finish;
  float lean = 12.0f * _walk - 25.0f * _recoil;
  // A fall tips the body over sideways, down to the ground.
  float fall = 85.0f * _fall;
  _body->SetLocalPositionAndRotation(_bodyRest.position + Vec3(0, bob + hop - 0.35f * _fall, 0),
                                     _bodyRest.rotation * QuatFromEuler({lean, 0, fall}));
}

void CharacterPose::PoseToolArm(float time) {
  if (!_toolArm) return;
  // Digging swings the arm down and up in front of the body.
  float swing = (std::sin(time * kSwingsPerSecond * 2 * 3.14159265f) * 0.5f + 0.5f) * 70.0f * _dig;
  float cheer = -150.0f * _finish;
  _toolArm->SetLocalRotation(_toolArmRest.rotation * QuatFromEuler({swing + cheer, 0, 0}));
}

}  // namespace tc
