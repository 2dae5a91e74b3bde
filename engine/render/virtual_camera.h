// VirtualCamera: a camera set-up that follows a target at an offset, with a shake (noise) whose
// amplitude and frequency can be turned up; the live one places the scene's Camera.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class VirtualCamera : public Behaviour {
 public:
  static void Reflect(TypeBuilder<VirtualCamera>& t) {
    t.Field("_follow", &VirtualCamera::_follow)
        .Field("_followOffset", &VirtualCamera::_followOffset)
        .Field("_lookOffset", &VirtualCamera::_lookOffset)
        .Field("_amplitudeGain", &VirtualCamera::_amplitudeGain)
        .Field("_frequencyGain", &VirtualCamera::_frequencyGain)
        .Field("_priority", &VirtualCamera::_priority);
  }

  const Ref<Node>& Follow() const { return _follow; }
  void SetFollow(Ref<Node> target) { _follow = std::move(target); }
  // World-space offset from the followed node's position.
  Vec3 FollowOffset() const { return _followOffset; }
  void SetFollowOffset(Vec3 offset) { _followOffset = offset; }
  // World-space offset from the followed node's position of the point the view aims at: below the
  // target, the target shows higher on screen (above a panel that fills the lower half).
  Vec3 LookOffset() const { return _lookOffset; }
  // The shake: 0 is still; 1 moves the view by up to about 0.1 units at one wobble per second.
  float AmplitudeGain() const { return _amplitudeGain; }
  void SetAmplitudeGain(float gain) { _amplitudeGain = gain; }
  float FrequencyGain() const { return _frequencyGain; }
  void SetFrequencyGain(float gain) { _frequencyGain = gain; }
  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  // The shake's displacement at a game time: smooth, and the same in every run.
  Vec3 NoiseOffset(double time) const;
  // Whether this is the set-up the Camera follows: the highest priority among the enabled ones
  // of active objects, the first created on a tie.
  bool IsLive() const;

  // Places this node at the target plus offset plus shake, and the Camera with it when live.
  void LateUpdate() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<Node> _follow;
  Vec3 _followOffset{0};
  Vec3 _lookOffset{0};
  float _amplitudeGain = 0;
  float _frequencyGain = 1;
  int _priority = 10;
};

}  // namespace tc
