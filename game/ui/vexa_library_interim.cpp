/*
 * Moves, turns, scales, fades and shakes things over time with coroutines that take one step a
 * frame. Plain node tweens are calls to NodeTween, where Space picks the property and Ease the
 * curve; the two-part pops and the image and camera tweens run loops of their own. A loop adds the
 * frame's share of the duration to a progress f, writes the value for f and waits for the next
 * frame. The target is tested again after a wait, and a tween whose target has gone simply ends.
 * Where a tween starts from the target's present value, it reads that after any delay.
 */
#include "game/ui/vexa_library_interim.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/ui_image.h"

namespace tc {

namespace {

float Clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }

// Smoothstep applied twice, so the ends are flatter and the middle steeper than after one pass. An
// f of 0.25 becomes 0.156 and then 0.066, while 0.5 stays 0.5; f outside 0 to 1 is clamped first.
float Smooth(float f) {
  float x = Clamp01(f);
  x = x * x * (3 - 2 * x);
  return x * x * (3 - 2 * x);
}

template <class V>
V Lerp(V a, V b, float f) {
  // Handing back b itself makes the last step land on it exactly, free of the rounding in a + (b -
  // a). ImageAlphaToZeroDelay counts on this to reach an alpha of 0 and stop.
  if (f >= 1) return b;
  return a + (b - a) * Clamp01(f);
}

template <class V>
V SmoothLerp(V a, V b, float f) {
  if (f >= 1) return b;
  return a + (b - a) * Smooth(f);
}

// Turns each axis the short way round. The difference is first wrapped into 0 to 360, then
// anything over 180 becomes a turn backwards. From 350 to 10 the difference of -340 wraps to 20,
// so the angle runs up to 370; from 10 to 350 it wraps to 340, becomes -20, and the angle runs
// down to -10. The end is thus the same direction as b but not always the same number.
Vec3 AngleLerp(Vec3 a, Vec3 b, float f) {
  Vec3 result = a;
  for (int i = 0; i < 3; ++i) {
    float d = (b[i] - a[i]) - 360.0f * std::floor((b[i] - a[i]) / 360.0f);
    d = d < 0 ? 0 : (d > 360 ? 360 : d);
    if (d > 180) d -= 360;
    result[i] = a[i] + d * Clamp01(f);
  }
  return result;
}

float FrameTime(Behaviour& runner) { return runner.GetEngine().GetTime().deltaTime; }

void SetAlpha(UiImage& image, float alpha) {
  Color color = image.GetColor();
  color.a = alpha;
  image.SetColor(color);
}

enum class Space { LocalPosition, WorldPosition, LocalScale, LocalEuler };

Vec3 Read(Node& node, Space space) {
  switch (space) {
    case Space::LocalPosition: return node.LocalPosition();
    case Space::WorldPosition: return node.Position();
    case Space::LocalScale: return node.LocalScale();
    case Space::LocalEuler: return node.LocalEulerAngles();
  }
  return {};
}

void Write(Node& node, Space space, Vec3 value) {
  switch (space) {
    case Space::LocalPosition: node.SetLocalPosition(value); return;
    case Space::WorldPosition: node.SetPosition(value); return;
    case Space::LocalScale: node.SetLocalScale(value); return;
    case Space::LocalEuler: node.SetLocalEulerAngles(value); return;
  }
}

enum class Ease { Linear, Smooth, Angle };

Vec3 Interpolate(Ease ease, Vec3 a, Vec3 b, float f) {
  switch (ease) {
    case Ease::Linear: return Lerp(a, b, f);
    case Ease::Smooth: return SmoothLerp(a, b, f);
    case Ease::Angle: return AngleLerp(a, b, f);
  }
  return b;
}

// The common schema: optional wait, start value read now, then one frame's worth a step.
Routine NodeTween(Ref<Node> target, Space space, Ease ease, Vec3 to, float time, float delay, bool hasDelay,
                  bool inclusive, bool setEnd) {
  // The behaviour running this routine is the tween's way to the engine's clock.
  Behaviour& runner = co_await CurrentBehaviour{};
  if (hasDelay) co_await Wait{delay};
  if (!target) co_return;
  Vec3 from = Read(*target, space);
  float rate = 1.0f / time;
  float f = 0;
  // An inclusive tween takes one more step when f lands on exactly 1. With a time of 1 and frames
  // of 0.25, f is 1 after four steps: the exclusive test stops there, the inclusive one writes a
  // fifth time.
  while (target && (inclusive ? f <= 1 : f < 1)) {
    f += FrameTime(runner) * rate;
    Write(*target, space, Interpolate(ease, from, to, f));
    co_await NextFrame{};
  }
  // The last step has already reached the target on a Linear or Smooth ease; writing it again a
  // frame later overrules anything that moved the node in between.
  if (setEnd && target) Write(*target, space, to);
}

}  // namespace

Routine VexaLibrary::LocalSmoothMovement(Ref<Node> transform, Vec3 to, float time) {
  return NodeTween(transform, Space::LocalPosition, Ease::Smooth, to, time, 0, false, false, false);
}

Routine VexaLibrary::LocalSmoothMovementWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time) {
  return NodeTween(transform, Space::LocalPosition, Ease::Smooth, to, time, delayTime, true, false, false);
}

// Goes 1% of the distance too far in the first 80% of the time, then settles back in the other
// 20%. From 0 to 100 with a time of 1, it reaches 101 after 0.8 seconds and returns to 100 by
// about 1.
Routine VexaLibrary::LocalSmoothMovementPoping(Ref<Node> transform, Vec3 to, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!transform) co_return;
  Vec3 start = transform->LocalPosition();
  Vec3 overshoot = to + 0.01f * (to - start);
  float f = 0;
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.8f * time);
    transform->SetLocalPosition(SmoothLerp(start, overshoot, f));
    // Leaves without waiting, so the way back takes its first step in this same frame and the pop
    // does not rest at its peak.
    if (f >= 1) break;
    co_await NextFrame{};
  }
  if (!transform) co_return;
  f = 0;
  start = transform->LocalPosition();
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.2f * time);
    transform->SetLocalPosition(SmoothLerp(start, to, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::LocalLinearMovementWithDelay(Ref<Node> transform, Vec3 to, float time, float delayTime) {
  return NodeTween(transform, Space::LocalPosition, Ease::Linear, to, time, delayTime, true, false, false);
}

Routine VexaLibrary::LinearMovementWithDelay(Ref<Node> objectToMove, Vec3 targetPos, float time, float delayTime) {
  return NodeTween(objectToMove, Space::WorldPosition, Ease::Linear, targetPos, time, delayTime, true, false, true);
}

Routine VexaLibrary::RotateLocalEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time) {
  return NodeTween(objectToRotate, Space::LocalEuler, Ease::Angle, targetRotate, time, 0, false, true, false);
}

Routine VexaLibrary::LocalScale(Ref<Node> transform, Vec3 to, float time) {
  return NodeTween(transform, Space::LocalScale, Ease::Linear, to, time, 0, false, false, false);
}

Routine VexaLibrary::LocalScaleWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time) {
  return NodeTween(transform, Space::LocalScale, Ease::Linear, to, time, delayTime, true, false, false);
}

// Grows to 1.1 times the normal scale in half the time and shrinks back in the other half. With
// oneAsNormal the normal is 1 whatever the scale is now; otherwise it is the present scale, so a
// pop begun at 1.05 peaks at 1.155 and settles at 1.05.
Routine VexaLibrary::PopScale(Ref<Node> transform, float time, bool oneAsNormal) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!transform) co_return;
  Vec3 normal = oneAsNormal ? Vec3(1) : transform->LocalScale();
  Vec3 from = normal;
  float f = 0;
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.5f * time);
    transform->SetLocalScale(Lerp(from, normal * 1.1f, f));
    if (f >= 1) break;
    co_await NextFrame{};
  }
  if (!transform) co_return;
  f = 0;
  from = transform->LocalScale();
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.5f * time);
    transform->SetLocalScale(Lerp(from, normal, f));
    co_await NextFrame{};
  }
}

// Swells by a tenth for half the time, then shrinks to nothing in the other half. The node stays
// active at zero scale.
Routine VexaLibrary::PopScaleToZero(Ref<Node> transform, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!transform) co_return;
  Vec3 from = transform->LocalScale();
  Vec3 peak = from * 1.1f;
  float f = 0;
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.5f * time);
    transform->SetLocalScale(Lerp(from, peak, f));
    if (f >= 1) break;
    co_await NextFrame{};
  }
  if (!transform) co_return;
  f = 0;
  from = transform->LocalScale();
  while (transform && f < 1) {
    f += FrameTime(runner) / (0.5f * time);
    transform->SetLocalScale(Lerp(from, Vec3(0), f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::ImageAlpha(Ref<UiImage> s, float target, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!s) co_return;
  float from = s->GetColor().a;
  float f = 0;
  while (s && f < 1) {
    f += FrameTime(runner) / time;
    SetAlpha(*s, Lerp(from, target, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::ImageAlphaToZeroDelay(Ref<UiImage> s, float time, float delay) {
  Behaviour& runner = co_await CurrentBehaviour{};
  co_await Wait{delay};
  if (!s) co_return;
  float from = s->GetColor().a;
  float f = 0;
  // The image's own alpha ends the loop, not f, so an image already clear after the wait is left
  // untouched, and one cleared by other code meanwhile ends the fade early.
  while (s && s->GetColor().a > 0) {
    f += FrameTime(runner) / time;
    SetAlpha(*s, Lerp(from, 0.0f, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::ImageAlphaToAlphaWithDelay(Ref<UiImage> s, float from, float to, float time, float delay) {
  (void)from;
  Behaviour& runner = co_await CurrentBehaviour{};
  co_await Wait{delay};
  if (!s) co_return;
  float start = s->GetColor().a;
  float f = 0;
  // Ends once the alpha is within 0.01 of the goal, so the final value can fall just short: fading
  // from 0 to 0.75, a step at f = 0.99 writes 0.7425 and is the last.
  while (s && std::abs(s->GetColor().a - to) > 0.01f) {
    f += FrameTime(runner) / time;
    SetAlpha(*s, Lerp(start, to, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::SmoothFillerAmount(Ref<UiImage> img, float from, float to, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!img) co_return;
  img->SetFillAmount(from);
  float f = 0;
  while (img && f < 1) {
    f += FrameTime(runner) / time;
    img->SetFillAmount(Lerp(from, to, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::SmoothCameraOffset(Ref<VirtualCamera> transposer, Vec3 newOffset, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  if (!transposer) co_return;
  Vec3 from = transposer->FollowOffset();
  float f = 0;
  while (transposer && f <= 1) {
    f += FrameTime(runner) / time;
    transposer->SetFollowOffset(Lerp(from, newOffset, f));
    co_await NextFrame{};
  }
}

// Raises the gain from 0 to `intensity` in half the time and lowers it to 0 in the other half. The
// gain the camera had before is neither read nor restored, so two shakes at once on one camera
// overwrite each other.
Routine VexaLibrary::SmoothCameraShake(Ref<VirtualCamera> camera, float intensity, float time) {
  Behaviour& runner = co_await CurrentBehaviour{};
  float rate = 1.0f / (0.5f * time);
  float f = 0;
  while (camera && f <= 1) {
    f += FrameTime(runner) * rate;
    camera->SetAmplitudeGain(Lerp(0.0f, intensity, f));
    co_await NextFrame{};
  }
  f = 0;
  while (camera && f <= 1) {
    f += FrameTime(runner) * rate;
    camera->SetAmplitudeGain(Lerp(intensity, 0.0f, f));
    co_await NextFrame{};
  }
}

Routine VexaLibrary::Deactivate(Ref<GameObject> g, float time) {
  co_await Wait{time};
  // Tested only after the wait, as the object may have gone during it.
  if (g) g->SetActive(false);
}

}  // namespace tc
