// VexaLibrary: fades, colours, materials, blend shapes, fill amounts, camera and animator tweens.
#include "engine/render/mesh_renderer.h"
#include "game/tween/tween_access.h"
#include "game/tween/tween_track.h"
#include "game/tween/vexa_library.h"

namespace tc {

using namespace tween;

namespace {

// A function rather than a constant because the tolerance varies by caller: 0.001 for the fill
// amount, 0.01 for alpha, field of view and orthographic size.
constexpr RunRule kAwayFromEnd(float tolerance) { return RunRule{RunTest::AwayFromEnd, tolerance}; }
// This rule and the next depend on direction: this one goes with values that fall to their end,
// such as fades to zero, and kBelowEnd with values that rise. Swapped, the test would already fail
// at the start.
constexpr RunRule kAboveEnd{RunTest::AboveEnd};
constexpr RunRule kBelowEnd{RunTest::BelowEnd};

template <class Access>
Routine Tween(Target<typename Access::Type> target, typename Access::Value to, RunRule rule, float time,
              bool delayed = false, float delay = 0) {
  // Callers name Access explicitly, and the target's type follows from it. That is what lets them
  // pass a plain Ref and have it converted to a Target. No start is marked as given, unlike in
  // TweenFrom.
  ValueTrack<Access> track;
  track.target = std::move(target);
  track.to = to;
  track.rule = rule;
  return RunTrack(std::move(track), time, delayed, delay);
}

// From a start handed in rather than read; written at once when asked.
template <class Access>
Routine TweenFrom(Target<typename Access::Type> target, typename Access::Value from, typename Access::Value to,
                  RunRule rule, float time, bool writeFromAtStart, bool delayed = false, float delay = 0) {
  ValueTrack<Access> track;
  track.target = std::move(target);
  track.from = from;
  // Has to be set together with `from`; it tells the track that the start was supplied and need
  // not be read from the target.
  track.fromGiven = true;
  track.writeFromAtStart = writeFromAtStart;
  track.to = to;
  track.rule = rule;
  return RunTrack(std::move(track), time, delayed, delay);
}

// The main colour of a renderer's own material instance, with "_EmissionColor" kept equal to it.
template <class R>
struct MaterialColorTrack : TrackDefaults {
  Target<R> renderer;
  Color to{1};
  Color from{1};

  bool Alive() const { return renderer.Alive(); }
  void Begin() {
    // If the renderer cannot be resolved, `from` keeps its default of white.
    if (renderer.Resolve()) from = renderer->GetMaterial().GetColor();
  }
  // One is included, so a frame landing exactly on t = 1 still writes the full target colour.
  bool Runs(float t) const { return t <= 1; }
  // Uses the renderer without checking it, so it may be called only while Alive holds.
  void Apply(float t, float) {
    Color color = Interpolate(Curve::Linear, from, to, t);
    Material& material = renderer->GetMaterial();
    material.SetColor(color);
    // Overwrites whatever emission colour the material had, from the first write on; it is not put
    // back afterwards.
    material.SetColor(kEmissionColorProperty, color);
  }
};

template <class R>
Routine MaterialColor(Ref<GameObject> object, Color to, float time) {
  MaterialColorTrack<R> track;
  // Callers hand in a game object, and the track works on the renderer of type R belonging to it.
  // R must therefore match the object: skinned meshes go through ChangeMaterialColor, plain ones
  // through ChangeMaterialMeshColor.
  track.renderer = Target<R>::On(std::move(object));
  track.to = to;
  return RunTrack(std::move(track), time, false, 0);
}

// Alpha from min to max and back, half the time each way; the first write sets it to min.
struct FadeInOutTrack : PhasedTrack<AlphaOf<UiImage>, 2> {
  float minValue = 0;
  float maxValue = 1;

  void Begin() {
    AlphaOf<UiImage>::Set(*target, minValue);
    // The rules assume minValue is below maxValue, as the first half rises and the second falls.
    // With 0.2, 0.8 and a time of 1, alpha climbs to 0.8 in half a second and returns to 0.2 in
    // the other half.
    phases[0] = {minValue, maxValue, 0.5f, kBelowEnd, false};
    phases[1] = {maxValue, minValue, 0.5f, kAboveEnd, false};
  }
};

// Amplitude 0 up to the intensity and back to exactly 0, half the time each way.
struct ShakeTrack : PhasedTrack<AmplitudeGain, 2> {
  float intensity = 0;

  // The current amplitude is not read, so a shake started during another begins again from 0
  // instead of adding to it.
  void Begin() {
    phases[0] = {0.0f, intensity, 0.5f, kUpToOne, false};
    phases[1] = {intensity, 0.0f, 0.5f, kUpToOne, false};
  }
};

}  // namespace

Routine VexaLibrary::ImageAlpha(Ref<UiImage> s, float target, float time) {
  return Tween<AlphaOf<UiImage>>(std::move(s), target, kBelowOne, time);
}

Routine VexaLibrary::ImageAlphaToAlphaWithDelay(Ref<UiImage> s, float from, float to, float time, float delay) {
  // The fade starts from the alpha the image has once the delay is over; `from` is not used.
  (void)from;
  // GameUI::HideBlackCurtain passes a `from` of 1, yet a curtain standing at 0.5 when the delay
  // ends fades from 0.5.
  return Tween<AlphaOf<UiImage>>(std::move(s), to, kAwayFromEnd(0.01f), time, true, delay);
}

Routine VexaLibrary::ImageAlphaToZeroDelay(Ref<UiImage> s, float time, float delay) {
  // Reaching zero leaves the image enabled. Callers wanting it gone pair the fade with a
  // Deactivate of matching length, as GameUI::Awake does.
  return Tween<AlphaOf<UiImage>>(std::move(s), 0.0f, kAboveEnd, time, true, delay);
}

Routine VexaLibrary::ImageFadeInOut(Ref<UiImage> s, float time, float minValue, float maxValue) {
  FadeInOutTrack track;
  track.target = std::move(s);
  track.minValue = minValue;
  track.maxValue = maxValue;
  return RunTrack(std::move(track), time, false, 0);
}

Routine VexaLibrary::ColorToColor(Ref<UiImage> s, Color from, Color to, float time, float delay) {
  // Always runs as a delayed tween, even for a delay of 0, and does not ask for `from` to be
  // written up front.
  return TweenFrom<ImageColor>(std::move(s), from, to, kUpToOne, time, false, true, delay);
}

Routine VexaLibrary::SpriteAlpha(Ref<SpriteRenderer> s, float dest, float time) {
  return Tween<AlphaOf<SpriteRenderer>>(std::move(s), dest, kUpToOne, time);
}

Routine VexaLibrary::TextAlphaToZeroDelay(Ref<UiText> s, float time, float delay) {
  return Tween<AlphaOf<UiText>>(std::move(s), 0.0f, kAboveEnd, time, true, delay);
}

Routine VexaLibrary::TextMeshAlphaToZero(Ref<Text3D> s, float time) {
  return Tween<AlphaOf<Text3D>>(std::move(s), 0.0f, kAboveEnd, time);
}

Routine VexaLibrary::TextAlphaToOne(Ref<UiText> s, float time) {
  return Tween<AlphaOf<UiText>>(std::move(s), 1.0f, kBelowEnd, time);
}

Routine VexaLibrary::ChangeMaterialColor(Ref<GameObject> obj, Color to, float time) {
  return MaterialColor<SkinnedMeshRenderer>(std::move(obj), to, time);
}

Routine VexaLibrary::ChangeMaterialMeshColor(Ref<GameObject> obj, Color to, float time) {
  return MaterialColor<MeshRenderer>(std::move(obj), to, time);
}

Routine VexaLibrary::ChangeBlendshape(Ref<SkinnedMeshRenderer> m, float from, float to, float time, float delay) {
  return TweenFrom<FirstBlendShape>(std::move(m), from, to, kUpToOne, time, true, true, delay);
}

Routine VexaLibrary::SmoothFillAmount(Ref<UiImage> img, float am, float time) {
  // Starts from the fill the image already has, so it suits a bar moved repeatedly;
  // SmoothFillerAmount needs its start from the caller.
  return Tween<FillAmount>(std::move(img), am, kAwayFromEnd(0.001f), time);
}

Routine VexaLibrary::SmoothFillerAmount(Ref<UiImage> img, float from, float to, float time) {
  // `from` is fixed at the call. GameUI::UpdateProgressFiller passes the current fill, so the bar
  // carries on without a jump.
  return TweenFrom<FillAmount>(std::move(img), from, to, kBelowOne, time, true);
}

Routine VexaLibrary::SmoothFillerAmountWithDelay(Ref<UiImage> img, float from, float to, float time, float delayTime) {
  // Unlike SmoothFillerAmount, this does not request the early write of `from`.
  return TweenFrom<FillAmount>(std::move(img), from, to, kBelowOne, time, false, true, delayTime);
}

Routine VexaLibrary::SmoothCameraFOWDelay(Ref<Camera> camera, float targetFow, float time, float delayTime) {
  return Tween<FieldOfView>(std::move(camera), targetFow, kAwayFromEnd(0.01f), time, true, delayTime);
}

Routine VexaLibrary::SmoothCameraOrthoSize(Ref<Camera> camera, float to, float time) {
  return Tween<OrthographicSize>(std::move(camera), to, kAwayFromEnd(0.01f), time);
}

Routine VexaLibrary::SmoothCameraOffset(Ref<VirtualCamera> transposer, Vec3 newOffset, float time) {
  return Tween<FollowOffset>(std::move(transposer), newOffset, kUpToOne, time);
}

Routine VexaLibrary::SmoothCameraShake(Ref<VirtualCamera> camera, float intensity, float time) {
  // `time` covers the whole shake: with 1 second, the amplitude peaks at `intensity` after 0.5 and
  // is back at 0 at the end.
  ShakeTrack track;
  track.target = std::move(camera);
  track.intensity = intensity;
  return RunTrack(std::move(track), time, false, 0);
}

Routine VexaLibrary::SmoothAnimatorSpeed(Ref<GameObject> t, float to, float time) {
  // Takes the game object and resolves its Animator through Target::On. The speed starts from the
  // animator's present value, as no start is given.
  return Tween<AnimatorSpeed>(Target<Animator>::On(std::move(t)), to, kUpToOne, time);
}

}  // namespace tc
