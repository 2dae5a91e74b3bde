// CameraControl: the camera rig — a virtual camera that follows the player at an offset growing
// with its level, shakes on damage, and a switch animator holding the play and finish set-ups.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/core/enumerations.h"
#include "game/core/registered_instance.h"

namespace tc {

class Animator;
class VirtualCamera;

class CameraControl : public Behaviour {
 public:
  static void Reflect(TypeBuilder<CameraControl>& t);

  static inline RegisteredInstance<CameraControl> Instance;

  CameraStates CameraState() const { return _state; }
  // Plays the switch animator's state of the same name at once.
  void SetCameraState(CameraStates state);
  // Shakes the view up to `intensity` and back over `time`, replacing a shake under way.
  void CameraShake(float intensity, float time);
  // Eases the camera to the offset for the player's level (not in the first 2 s of a run).
  void ChangeCameraOffset();

  // The follow offset for a level: further up and back as the character grows.
  static Vec3 OffsetForLevel(int level);

 protected:
  void Awake() override;

 private:
  Ref<VirtualCamera> _playCamera;
  Ref<Animator> _cameraSwitchAnimator;
  CameraStates _state = CameraStates::Play;
  RoutineHandle _shakeCoroutine;
  // Our virtual camera carries its noise and its follow body itself.
  Ref<VirtualCamera> _cameraNoise;
  Ref<VirtualCamera> transposer;
};

}  // namespace tc
