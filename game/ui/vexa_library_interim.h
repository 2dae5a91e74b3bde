// The handful of VexaLibrary tweens the HUD, camera, player and result screens use, until the
// tween library lands: same names, same argument order, same step contract.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace tc {

// Signatures that only mention a Ref to these types need no full definition, so the image and
// camera headers are included in the source file instead.
class UiImage;
class VirtualCamera;

// Each call returns a Routine for a behaviour to run, and the tweens take their frame time from
// that behaviour. Parameters are passed by value because a coroutine keeps its own copies of them,
// whereas a reference could outlive what the caller passed.
class VexaLibrary {
 public:
  // Movement.
  static Routine LocalSmoothMovement(Ref<Node> transform, Vec3 to, float time);
  // The delay comes first here and in LocalScaleWithDelay, but last, after `time`, in the other
  // delayed tweens. Both are floats, so swapping them still compiles.
  static Routine LocalSmoothMovementWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time);
  static Routine LocalSmoothMovementPoping(Ref<Node> transform, Vec3 to, float time);
  static Routine LocalLinearMovementWithDelay(Ref<Node> transform, Vec3 to, float time, float delayTime);
  static Routine LinearMovementWithDelay(Ref<Node> objectToMove, Vec3 targetPos, float time, float delayTime);
  // Rotation.
  static Routine RotateLocalEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time);
  // Scale.
  static Routine LocalScale(Ref<Node> transform, Vec3 to, float time);
  static Routine LocalScaleWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time);
  static Routine PopScale(Ref<Node> transform, float time, bool oneAsNormal);
  static Routine PopScaleToZero(Ref<Node> transform, float time);
  // Visual.
  static Routine ImageAlpha(Ref<UiImage> s, float target, float time);
  static Routine ImageAlphaToZeroDelay(Ref<UiImage> s, float time, float delay);
  static Routine ImageAlphaToAlphaWithDelay(Ref<UiImage> s, float from, float to, float time, float delay);
  static Routine SmoothFillerAmount(Ref<UiImage> img, float from, float to, float time);
  static Routine SmoothCameraOffset(Ref<VirtualCamera> transposer, Vec3 newOffset, float time);
  static Routine SmoothCameraShake(Ref<VirtualCamera> camera, float intensity, float time);
  // Switches.
  static Routine Deactivate(Ref<GameObject> g, float time);
};

}  // namespace tc
