// Tween accessors: the properties VexaLibrary members drive, each as a target type, a value type,
// Get and Set. Used only by the library's own sources.
#pragma once

#include "engine/anim/animator.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_3d.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace tc::tween {

// Stateless adapters that let one track template drive many unrelated engine properties. A track
// names an adapter as its `Access`: `Type` decides what its Target holds, `Value` the type of its
// start and end. `Get` supplies the start value and feeds the run tests on the current value;
// `Set` then writes an interpolated value once a step. Nothing is checked here, so the track must
// have found its target alive before calling either.
struct LocalPosition {
  using Type = Node;
  using Value = Vec3;
  // A phase with `readsStart` calls this again as it begins, so the way back from an overshoot
  // starts where the node really is: from 0 to goal 10 the first phase aims at 10.1.
  static Vec3 Get(const Node& node) { return node.LocalPosition(); }
  static void Set(Node& node, Vec3 value) { node.SetLocalPosition(value); }
};

struct WorldPosition {
  using Type = Node;
  using Value = Vec3;
  static Vec3 Get(const Node& node) { return node.Position(); }
  static void Set(Node& node, Vec3 value) { node.SetPosition(value); }
};

// Rotate pairs this with `kUpToOne`, which still runs at a fraction of exactly 1: at a quarter per
// step it writes five times, the last at 1.25.
struct LocalEuler {
  using Type = Node;
  using Value = Vec3;
  static Vec3 Get(const Node& node) { return node.LocalEulerAngles(); }
  static void Set(Node& node, Vec3 value) { node.SetLocalEulerAngles(value); }
};

struct WorldEuler {
  using Type = Node;
  using Value = Vec3;
  static Vec3 Get(const Node& node) { return node.EulerAngles(); }
  static void Set(Node& node, Vec3 value) { node.SetEulerAngles(value); }
};

struct LocalScale {
  using Type = Node;
  using Value = Vec3;
  static Vec3 Get(const Node& node) { return node.LocalScale(); }
  static void Set(Node& node, Vec3 value) { node.SetLocalScale(value); }
};

// The alpha channel alone: r, g and b are read back and kept, so a colour change made meanwhile
// by someone else stands.
template <class T>
struct AlphaOf {
  using Type = T;
  using Value = float;
  static float Get(const T& target) { return target.GetColor().a; }
  static void Set(T& target, float alpha) {
    Color color = target.GetColor();
    color.a = alpha;
    target.SetColor(color);
  }
};

// Writes all four channels, unlike AlphaOf, so a colour or alpha set by other code during the
// tween is overwritten in the next step.
struct ImageColor {
  using Type = UiImage;
  using Value = Color;
  static Color Get(const UiImage& image) { return image.GetColor(); }
  static void Set(UiImage& image, Color color) { image.SetColor(color); }
};

// Being a float, this can also use the run tests on the current value: with AwayFromEnd, end 1 and
// tolerance 0.01, a fill of 0.98 runs on and 0.995 stops. For Vec3 and Color those tests fail at
// once.
struct FillAmount {
  using Type = UiImage;
  using Value = float;
  static float Get(const UiImage& image) { return image.FillAmount(); }
  static void Set(UiImage& image, float amount) { image.SetFillAmount(amount); }
};

struct FieldOfView {
  using Type = Camera;
  using Value = float;
  static float Get(const Camera& camera) { return camera.FieldOfView(); }
  static void Set(Camera& camera, float degrees) { camera.SetFieldOfView(degrees); }
};

struct OrthographicSize {
  using Type = Camera;
  using Value = float;
  static float Get(const Camera& camera) { return camera.OrthographicSize(); }
  static void Set(Camera& camera, float size) { camera.SetOrthographicSize(size); }
};

struct FollowOffset {
  using Type = VirtualCamera;
  using Value = Vec3;
  static Vec3 Get(const VirtualCamera& camera) { return camera.FollowOffset(); }
  static void Set(VirtualCamera& camera, Vec3 offset) { camera.SetFollowOffset(offset); }
};

struct AmplitudeGain {
  using Type = VirtualCamera;
  using Value = float;
  static float Get(const VirtualCamera& camera) { return camera.AmplitudeGain(); }
  static void Set(VirtualCamera& camera, float gain) { camera.SetAmplitudeGain(gain); }
};

// The fraction advances by the engine's frame time, not the animator's, so easing the speed to 0
// does not stall the tween.
struct AnimatorSpeed {
  using Type = Animator;
  using Value = float;
  static float Get(const Animator& animator) { return animator.Speed(); }
  static void Set(Animator& animator, float speed) { animator.SetSpeed(speed); }
};

// Only blend shape 0 is ever driven.
struct FirstBlendShape {
  using Type = SkinnedMeshRenderer;
  using Value = float;
  // Must read the same index `Set` writes, or a start value would come from another shape.
  static float Get(const SkinnedMeshRenderer& renderer) { return renderer.GetBlendShapeWeight(0); }
  static void Set(SkinnedMeshRenderer& renderer, float weight) { renderer.SetBlendShapeWeight(0, weight); }
};

}  // namespace tc::tween
