// VexaLibrary: one-shot switches after a delay, the rigid-body damping and the slow-motion dip.
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_image.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

// Waits, then acts once on the target if it still exists. `Act` is a plain function pointer so
// the routine holds nothing but the target and its argument.
template <class T, class Argument>
Routine AfterDelay(Ref<T> target, float delay, void (*act)(T&, const Argument&), Argument argument) {
  // The parameters are taken by value and so live in the coroutine frame through the wait. The raw
  // pointer is fetched after it, because the target may be destroyed meanwhile.
  co_await Wait{delay};
  if (T* live = target.Get()) act(*live, argument);
}

// Overload for actions that need no argument; the number of parameters of `act` and of the call
// picks between the two.
template <class T>
Routine AfterDelay(Ref<T> target, float delay, void (*act)(T&)) {
  co_await Wait{delay};
  if (T* live = target.Get()) act(*live);
}

// The flag is taken by const reference because AfterDelay's function pointer has exactly that
// signature; a plain bool parameter would not match it.
void SetActive(GameObject& object, const bool& active) { object.SetActive(active); }

// Written against Component so that one function serves colliders and images alike. Callers must
// convert their Ref to Ref<Component> first.
void SetEnabled(Component& component, const bool& enabled) { component.SetEnabled(enabled); }

// The touch area and the image are handled independently: a missing touch area does not stop the
// image from being filled and turned opaque white, and a missing image still leaves the touch area
// enabled.
void MakeBuildingButtonLive(GameObject& object) {
  if (TouchArea* trigger = object.GetComponent<TouchArea>()) trigger->SetEnabled(true);
  UiImage* image = object.GetComponent<UiImage>();
  if (!image) return;
  image->SetFillAmount(1);
  image->SetColor(Color(1, 1, 1, 1));
}

// The physics step at time scale 1, which is 50 steps a second. SlowMotion scales from this
// constant and ends on it, so a different step set beforehand is not restored.
constexpr float kNormalPhysicsStep = 0.02f;

}  // namespace

Routine VexaLibrary::Activate(Ref<GameObject> g, float time) {
  return AfterDelay(std::move(g), time, &SetActive, true);
}

Routine VexaLibrary::Deactivate(Ref<GameObject> g, float time) {
  return AfterDelay(std::move(g), time, &SetActive, false);
}

Routine VexaLibrary::ActivateBuildingButton(Ref<GameObject> go, float delay) {
  return AfterDelay(std::move(go), delay, &MakeBuildingButtonLive);
}

Routine VexaLibrary::ActivateCollider(Ref<Collider> g, float time, bool status) {
  // The conversion is needed for template deduction: T would otherwise come out as Collider from
  // the Ref and as Component from SetEnabled, and the call would not compile.
  return AfterDelay(Ref<Component>(g), time, &SetEnabled, status);
}

Routine VexaLibrary::ChangeButtonInteractivityDelay(Ref<Button> b, bool status, float delay) {
  // The unary plus turns the captureless lambda into a plain function pointer; without it the
  // compiler could not deduce the template arguments. The other lambdas here use it for the same
  // reason, so none of them may capture anything.
  return AfterDelay(
      std::move(b), delay, +[](Button& button, const bool& on) { button.SetInteractable(on); }, status);
}

Routine VexaLibrary::ChangeMaterialDelay(Ref<GameObject> g, SharedMaterial newMat, float delay) {
  return AfterDelay(
      std::move(g), delay,
      +[](GameObject& object, const SharedMaterial& material) {
        // The renderer is looked up after the delay, so one added or replaced during the wait is
        // the one that gets the material. An object without a renderer is left alone.
        if (Renderer* renderer = object.GetComponent<Renderer>()) renderer->SetSharedMaterial(material);
      },
      std::move(newMat));
}

Routine VexaLibrary::ChangeRaycastImage(Ref<UiImage> i, bool status, float delay) {
  return AfterDelay(
      std::move(i), delay, +[](UiImage& image, const bool& on) { image.SetRaycastTarget(on); }, status);
}

Routine VexaLibrary::ChangeSpriteDelay(Ref<GameObject> obj, std::string s, float delayTime) {
  // The name is moved into the routine, which needs its own copy because the caller's string may
  // be gone when the delay ends.
  return AfterDelay(
      std::move(obj), delayTime,
      +[](GameObject& object, const std::string& picture) {
        if (SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>()) sprite->SetSprite(picture);
      },
      std::move(s));
}

Routine VexaLibrary::DisableImage(Ref<UiImage> t, float delay) {
  // Switches off the image component alone; its game object stays active, unlike with Deactivate.
  return AfterDelay(Ref<Component>(t), delay, &SetEnabled, false);
}

Routine VexaLibrary::DisablePhysic(Ref<Rigidbody> t, float delay) {
  return AfterDelay(
      std::move(t), delay, +[](Rigidbody& body) {
        // The body is left non-kinematic, so it still answers to forces and collisions; it just
        // stops falling. Its present velocity is not touched here, SmoothDisableRigidbody is what
        // damps that.
        body.SetKinematic(false);
        body.SetUseGravity(false);
      });
}

Routine VexaLibrary::PlayAnimatorWithDelay(Ref<Animator> g, float delay, std::string animationName) {
  return AfterDelay(
      std::move(g), delay, +[](Animator& animator, const std::string& state) { animator.Play(state); },
      std::move(animationName));
}

Routine VexaLibrary::PlayParticleDelay(Ref<GameObject> g, float time) {
  return AfterDelay(
      std::move(g), time, +[](GameObject& object) {
        if (ParticleSystem* particles = object.GetComponent<ParticleSystem>()) particles->Play();
      });
}

Routine VexaLibrary::WorkingAnimator(Ref<GameObject> t, float time, bool status) {
  return AfterDelay(
      std::move(t), time,
      +[](GameObject& object, const bool& on) {
        if (Animator* animator = object.GetComponent<Animator>()) animator->SetEnabled(on);
      },
      status);
}

Routine VexaLibrary::SmoothDisableRigidbody(Ref<Rigidbody> t) {
  // Per frame, not per second: 100 frames leave 0.95^100 (about 0.6 %) of the speed.
  for (int i = 0; i < 100; ++i) {
    // Fetched again every frame, since the body can be destroyed between two frames; the routine
    // then ends early.
    Rigidbody* body = t.Get();
    if (!body) co_return;
    body->SetVelocity(body->Velocity() * 0.95f);
    body->SetAngularVelocity(body->AngularVelocity() * 0.95f);
    co_await NextFrame{};
  }
}

// Both ramps multiply once per frame, so their length depends on the frame rate. From 1, the way
// down takes 22 frames (0.9^22 is about 0.098) and the way back about 25.
Routine VexaLibrary::SlowMotion(float time) {
  Behaviour& owner = co_await CurrentBehaviour{};
  Engine& engine = owner.GetEngine();
  // The physics step follows the time scale, so physics keeps its pace in real time.
  while (engine.GetTime().timeScale > 0.1f) {
    float scale = engine.GetTime().timeScale * 0.9f;
    engine.SetTimeScale(scale);
    // At scale 0.5 the step becomes 0.01 s of game time, which is still 0.02 s of real time.
    engine.SetFixedDeltaTime(scale * kNormalPhysicsStep);
    co_await NextFrame{};
  }
  // About `time` seconds of real time at the reached scale.
  co_await Wait{time * 0.1f};
  while (engine.GetTime().timeScale < 1) {
    float scale = engine.GetTime().timeScale * 1.1f;
    engine.SetTimeScale(scale);
    engine.SetFixedDeltaTime(scale * kNormalPhysicsStep);
    co_await NextFrame{};
  }
  // The last multiplication overshoots: from 0.098, 25 steps of 1.1 reach about 1.07. Scale and
  // step are therefore set to their exact normal values here.
  engine.SetTimeScale(1);
  engine.SetFixedDeltaTime(kNormalPhysicsStep);
}

}  // namespace tc
