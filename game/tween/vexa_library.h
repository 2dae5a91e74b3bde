// VexaLibrary: the timed interpolations and delayed switches every part of the game runs as
// routines — moving, turning and scaling nodes, fading and colouring, filling bars, camera and
// animator tweens, switches after a delay, timers and number texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"

namespace tc {

class Animator;
class Button;
class Camera;
class Collider;
class Rigidbody;
class SkinnedMeshRenderer;
class SpriteRenderer;
class Text3D;
class UiImage;
class UiText;
class VirtualCamera;

// Every member packs its arguments into a new routine and does nothing else; run it with a
// behaviour's StartRoutine, which performs its first step at once. All of them advance by the
// frame time (game time, so they slow with the time scale and stand still at 0) and end quietly
// when their target has been destroyed. Times and delays are seconds of game time, angles degrees.
class VexaLibrary {
 public:
  // Movement.
  static Routine LocalLinearMovement(Ref<Node> objectToMove, Vec3 targetPos, float time, float accuracy);
  static Routine LocalLinearMovement(Ref<Node> transform, Vec3 to, float time);
  static Routine LinearMovementWithDelay(Ref<Node> objectToMove, Vec3 targetPos, float time, float delayTime);
  static Routine LocalLinearMovementWithDelay(Ref<Node> transform, Vec3 to, float time, float delayTime);
  static Routine HideDetailWithDelay(Ref<GameObject> objectToMove, float deltaY, float time, float delayTime);
  static Routine SmoothMovement(Ref<Node> transform, Vec3 to, float time);
  static Routine SmoothMovementUpdated(Ref<Node> transform, Ref<Node> to, float time);
  static Routine SmoothMovementUpdatedDelay(Ref<Node> transform, Ref<Node> to, float time, float delay);
  static Routine LocalSmoothMovement(Ref<Node> transform, Vec3 to, float time);
  static Routine LocalSmoothMovementWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time);
  static Routine LocalSmoothMovementPoping(Ref<Node> transform, Vec3 to, float time);
  static Routine ParabolaMovement(Ref<Node> transform, Vec3 to, float height, float time);
  static Routine SmoothFollowingUpdatedWithParenting(Ref<Node> transform, Ref<Node> to, float time);
  static Routine NegativeButtonReaction(Ref<Node> transform, float time, bool hasDefaultX, float defaultX);

  // Rotation.
  static Routine RotateEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time);
  static Routine RotateEulerDelay(Ref<Node> objectToRotate, Vec3 targetRotate, float time, float delay);
  static Routine RotateLocalEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time);
  static Routine RotateLocalEulerDelay(Ref<Node> objectToRotate, Vec3 targetRotate, float time, float delay);
  static Routine LookAtCamera(Ref<Node> obj, Ref<Node> target, float time);
  static Routine RotateAroundObject(Ref<Node> cameraTransform, Ref<Node> centerTransform, float time);
  // `speed` is degrees per second for both: the turn totals speed × time.
  static Routine RotateAroundY(Ref<Node> transform, float speed, float time);
  static Routine RotateAroundZ(Ref<Node> transform, float speed, float time);

  // Scale.
  static Routine LocalScale(Ref<Node> transform, Vec3 to, float time);
  static Routine LocalScaleWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time);
  static Routine ScaleFromToByTime(Ref<Node> objectToScale, Vec3 fromScale, Vec3 targetScale, float time);
  static Routine PopScale(Ref<Node> transform, float time, bool oneAsNormal);
  static Routine PopScaleToZero(Ref<Node> transform, float time);
  static Routine PopScaleFromZero(Ref<Node> transform, float time);

  // Alpha and colour.
  static Routine ImageAlpha(Ref<UiImage> s, float target, float time);
  static Routine ImageAlphaToAlphaWithDelay(Ref<UiImage> s, float from, float to, float time, float delay);
  static Routine ImageAlphaToZeroDelay(Ref<UiImage> s, float time, float delay);
  static Routine ImageFadeInOut(Ref<UiImage> s, float time, float minValue, float maxValue);
  static Routine ColorToColor(Ref<UiImage> s, Color from, Color to, float time, float delay);
  static Routine SpriteAlpha(Ref<SpriteRenderer> s, float dest, float time);
  static Routine TextAlphaToZeroDelay(Ref<UiText> s, float time, float delay);
  static Routine TextMeshAlphaToZero(Ref<Text3D> s, float time);
  static Routine TextAlphaToOne(Ref<UiText> s, float time);

  // Materials and meshes: on the renderer's own material instance.
  static Routine ChangeMaterialColor(Ref<GameObject> obj, Color to, float time);
  static Routine ChangeMaterialMeshColor(Ref<GameObject> obj, Color to, float time);
  static Routine ChangeBlendshape(Ref<SkinnedMeshRenderer> m, float from, float to, float time, float delay);

  // Fill amounts.
  static Routine SmoothFillAmount(Ref<UiImage> img, float am, float time);
  static Routine SmoothFillerAmount(Ref<UiImage> img, float from, float to, float time);
  static Routine SmoothFillerAmountWithDelay(Ref<UiImage> img, float from, float to, float time, float delayTime);

  // Camera and animator. The virtual camera serves as both its follow body and its noise.
  static Routine SmoothCameraFOWDelay(Ref<Camera> camera, float targetFow, float time, float delayTime);
  static Routine SmoothCameraOrthoSize(Ref<Camera> camera, float to, float time);
  static Routine SmoothCameraOffset(Ref<VirtualCamera> transposer, Vec3 newOffset, float time);
  static Routine SmoothCameraShake(Ref<VirtualCamera> camera, float intensity, float time);
  static Routine SmoothAnimatorSpeed(Ref<GameObject> t, float to, float time);

  // Timed switches: wait, then act once.
  static Routine Activate(Ref<GameObject> g, float time);
  static Routine Deactivate(Ref<GameObject> g, float time);
  static Routine ActivateBuildingButton(Ref<GameObject> go, float delay);
  static Routine ActivateCollider(Ref<Collider> g, float time, bool status);
  static Routine ChangeButtonInteractivityDelay(Ref<Button> b, bool status, float delay);
  static Routine ChangeMaterialDelay(Ref<GameObject> g, SharedMaterial newMat, float delay);
  static Routine ChangeRaycastImage(Ref<UiImage> i, bool status, float delay);
  static Routine ChangeSpriteDelay(Ref<GameObject> obj, std::string s, float delayTime);
  static Routine DisableImage(Ref<UiImage> t, float delay);
  static Routine DisablePhysic(Ref<Rigidbody> t, float delay);
  static Routine PlayAnimatorWithDelay(Ref<Animator> g, float delay, std::string animationName);
  static Routine PlayParticleDelay(Ref<GameObject> g, float time);
  static Routine WorkingAnimator(Ref<GameObject> t, float time, bool status);

  // Physics and time.
  static Routine SmoothDisableRigidbody(Ref<Rigidbody> t);
  static Routine SlowMotion(float time);

  // Text timers and numbers, with the player's decimal separator.
  static Routine ReloadingTimer(Ref<UiText> s, float time);
  static Routine ReloadingTimers(std::vector<Ref<UiText>> s, float time);
  static Routine TimeToText(Ref<UiText> s, float time);
  // `del` below 1 counts as 1.
  static Routine ChangeNumberSmooth(Ref<GameObject> t, float from, float to, int del, std::string add);
  // 999 → "999", 12345 → "12.3K", 2.5e9 → "2.5B"; the separator is the player's (the engine's
  // Services::decimalSeparator), since this returns at once instead of running on a behaviour.
  static std::string NumberToExponent(float i, std::string_view decimalSeparator);
};

}  // namespace tc
