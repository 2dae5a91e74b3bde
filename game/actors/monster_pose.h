// MonsterPose: makes a monster's animator parameters visible on its primitive model — a heavy
// stride while hunting, raised arms and a roar while taunting, a lunge when it strikes, lying on
// its back while knocked down and slumped for good once stopped. It moves only the parts it is
// given, relative to their rest placement.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/reflection.h"
#include "game/actors/pose_weights.h"

namespace tc {

class Animator;
class Node;

class MonsterPose : public Behaviour {
 public:
  static void Reflect(TypeBuilder<MonsterPose>& t) {
    t.Field("_animator", &MonsterPose::_animator)
        .Field("_body", &MonsterPose::_body)
        .Field("_leftArm", &MonsterPose::_leftArm)
        .Field("_rightArm", &MonsterPose::_rightArm);
  }

  void Start() override;
  void LateUpdate() override;

 private:
  float Blend(float& weight, bool on) const;
  void PoseBody(float time);
  void PoseArm(const Ref<Node>& arm, const PoseRest& rest, float side, float time);

  Ref<Animator> _animator;
  Ref<Node> _body;
  Ref<Node> _leftArm;
  Ref<Node> _rightArm;

  PoseRest _bodyRest;
  PoseRest _leftArmRest;
  PoseRest _rightArmRest;
  float _walk = 0;
  float _taunt = 0;
  float _hit = 0;
  float _down = 0;
  float _stopped = 0;
};

}  // namespace tc
