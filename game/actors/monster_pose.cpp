#include "game/actors/monster_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/core/animator_parameters.h"

namespace tc {

TC_REGISTER_COMPONENT(MonsterPose);

namespace {

constexpr float kStepsPerSecond = 6;
constexpr float kRoarsPerSecond = 14;

}  // namespace

void MonsterPose::Start() {
  if (_body) _bodyRest = PoseRest::Of(*_body);
  if (_leftArm) _leftArmRest = PoseRest::Of(*_leftArm);
  if (_rightArm) _rightArmRest = PoseRest::Of(*_rightArm);
}

float MonsterPose::Blend(float& weight, bool on) const {
  return BlendPoseWeight(weight, on, GetEngine().GetTime().deltaTime);
}

void MonsterPose::LateUpdate() {
  if (!_animator) return;
  namespace parameter = animator_parameters;
  Blend(_walk, _animator->GetBool(parameter::kWalk));
  // A monster of another room gets up into its taunt but stays down: lying wins over taunting.
  Blend(_down, _animator->GetBool(parameter::kDamaged));
  Blend(_taunt, _animator->GetBool(parameter::kTaunt) && !_animator->GetBool(parameter::kDamaged));
  Blend(_hit, _animator->GetBool(parameter::kHit));
  Blend(_stopped, _animator->GetBool(parameter::kDeath));
  // The animator's own clock, so a disabled or slowed animator freezes or slows the pose.
  float time = _animator->StateTime();
  PoseBody(time);
  PoseArm(_leftArm, _leftArmRest, -1, time);
  PoseArm(_rightArm, _rightArmRest, 1, time);
}

void MonsterPose::PoseBody(float time) {
  if (!_body) return;
  float stride = std::abs(std::sin(time * kStepsPerSecond)) * 0.18f * _walk;
  float sway = std::sin(time * kStepsPerSecond) * 6.0f * _walk;
  float shake = std::sin(time * kRoarsPerSecond) * 4.0f * _taunt;
  // Rears back to roar, leans into the blow, lies on its back when down, slumps forward once stopped.
  float lean = 10.0f * _walk - 15.0f * _taunt + 30.0f * _hit - 80.0f * _down + 60.0f * _stopped;
  float drop = -0.6f * _down - 0.5f * _stopped;
  _body->SetLocalPosition(_bodyRest.position + Vec3(0, stride + drop, 0.4f * _hit));
  _body->SetLocalRotation(_bodyRest.rotation * QuatFromEuler({lean, 0, sway + shake}));
}

void MonsterPose::PoseArm(const Ref<Node>& arm, const PoseRest& rest, float side, float time) {
  if (!arm) return;
  float swing = std::sin(time * kStepsPerSecond) * 35.0f * _walk * side;
  // Arms up over the head to taunt, swung down hard to strike, flung out while lying down.
  float raise = -150.0f * _taunt + std::sin(time * kRoarsPerSecond) * 10.0f * _taunt;
  float strike = -70.0f * _hit;
  float flung = 70.0f * _down * side;
  arm->SetLocalRotation(rest.rotation * QuatFromEuler({swing + raise + strike, 0, flung}));
}

}  // namespace tc
