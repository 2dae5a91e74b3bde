// CharacterPose: makes a character's animator parameters visible on its primitive model — a bob
// while walking, the tool arm swinging while digging, a recoil when pushed, a fall on death and a
// hop on the finish. It only moves the parts it is given, relative to their rest placement.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/reflection.h"
#include "game/actors/pose_weights.h"

namespace tc {

class Animator;
class Node;

class CharacterPose : public Behaviour {
 public:
  static void Reflect(TypeBuilder<CharacterPose>& t) {
    t.Field("_animator", &CharacterPose::_animator)
        .Field("_body", &CharacterPose::_body)
        .Field("_toolArm", &CharacterPose::_toolArm);
  }

  void Start() override;
  void LateUpdate() override;

 private:
  float Blend(float& weight, bool on) const;
  void PoseBody(float time);
  void PoseToolArm(float time);

  Ref<Animator> _animator;
  Ref<Node> _body;
  Ref<Node> _toolArm;

  PoseRest _bodyRest;
  PoseRest _toolArmRest;
  float _walk = 0;
  float _dig = 0;
  float _recoil = 0;
  float _fall = 0;
  float _finish = 0;
};

}  // namespace tc
