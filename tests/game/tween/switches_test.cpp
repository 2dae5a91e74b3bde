// Timed switches, the rigid-body damping and the slow-motion dip.
#include <cmath>
#include <functional>

#include "engine/anim/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_image.h"
#include "tween_fixture.h"

namespace tc {
namespace {

using Switches = TweenFixture;

// Each switch: what it is started on, its delay, and the change it makes once the delay is over.
struct SwitchCase {
  const char* name;
  // Game seconds, and the same number that `make` passes to the library. The timing test turns
  // this field into a frame count, so the two must agree, and a multiple of 1/64 keeps that count
  // whole.
  float delay;
  // Builds the target on `object` and returns the routine and a test of whether it has acted.
  std::function<std::pair<Routine, std::function<bool()>>(GameObject& object)> make;
};

// Two tests walk these rows, so a new row gets both the timing check and the destroyed-target
// check. A row has to begin in a state where its test of action is false, because that is checked
// right after the start.
const SwitchCase kSwitchCases[] = {
    {"Activate", 0.25f,
     [](GameObject& o) {
       // The routine runs on the fixture's host object, not on the target, so switching the target
       // off here does not switch off the object that runs the wait.
       o.SetActive(false);
       return std::pair{VexaLibrary::Activate(o, 0.25f), std::function<bool()>([&o] { return o.ActiveSelf(); })};
     }},
    {"Deactivate", 0,
     [](GameObject& o) {
       return std::pair{VexaLibrary::Deactivate(o, 0), std::function<bool()>([&o] { return !o.ActiveSelf(); })};
     }},
    {"ActivateBuildingButton", 0.25f,
     [](GameObject& o) {
       auto& trigger = o.AddComponent<TouchArea>();
       // All three properties begin away from their final values and the test joins them with &&,
       // so it turns true only when the last of them has changed.
       trigger.SetEnabled(false);
       auto& image = o.AddComponent<UiImage>();
       image.SetFillAmount(0.2f);
       image.SetColor({0.5f, 0.5f, 0.5f, 0.5f});
       // The captures refer to the components themselves, not to the local names, so they stay
       // usable after this lambda returns for as long as the object lives.
       return std::pair{VexaLibrary::ActivateBuildingButton(o, 0.25f), std::function<bool()>([&] {
                          return trigger.Enabled() && image.FillAmount() == 1 && image.GetColor() == Color(1);
                        })};
     }},
    {"ActivateCollider", 0.25f,
     [](GameObject& o) {
       auto& collider = o.AddComponent<BoxCollider>();
       collider.SetEnabled(false);
       return std::pair{VexaLibrary::ActivateCollider(collider, 0.25f, true),
                        std::function<bool()>([&collider] { return collider.Enabled(); })};
     }},
    {"ChangeButtonInteractivityDelay", 0.25f,
     [](GameObject& o) {
       auto& button = o.AddComponent<Button>();
       return std::pair{VexaLibrary::ChangeButtonInteractivityDelay(button, false, 0.25f),
                        std::function<bool()>([&button] { return !button.Interactable(); })};
     }},
    {"ChangeMaterialDelay", 0.25f,
     [](GameObject& o) {
       auto& renderer = o.AddComponent<MeshRenderer>();
       renderer.SetSharedMaterial(std::make_shared<const Material>("Sand"));
       // Tinted first, so the row covers a renderer whose material was already altered through
       // GetMaterial: the new material has to replace that one too.
       renderer.GetMaterial().SetColor(Color(0));
       auto stone = std::make_shared<const Material>("Stone");
       // The test compares addresses, not names. Capturing the shared pointer by value keeps the
       // material alive for as long as the test may ask.
       return std::pair{VexaLibrary::ChangeMaterialDelay(o, stone, 0.25f),
                        std::function<bool()>([&renderer, stone] { return renderer.DrawnMaterial() == stone.get(); })};
     }},
    {"ChangeRaycastImage", 0.25f,
     [](GameObject& o) {
       auto& image = o.AddComponent<UiImage>();
       return std::pair{VexaLibrary::ChangeRaycastImage(image, false, 0.25f),
                        std::function<bool()>([&image] { return !image.RaycastTarget(); })};
     }},
    {"ChangeSpriteDelay", 0.25f,
     [](GameObject& o) {
       auto& sprite = o.AddComponent<SpriteRenderer>();
       return std::pair{VexaLibrary::ChangeSpriteDelay(o, "arrow_open", 0.25f),
                        std::function<bool()>([&sprite] { return sprite.Sprite() == "arrow_open"; })};
     }},
    {"DisableImage", 0.25f,
     [](GameObject& o) {
       auto& image = o.AddComponent<UiImage>();
       return std::pair{VexaLibrary::DisableImage(image, 0.25f),
                        std::function<bool()>([&image] { return !image.Enabled(); })};
     }},
    {"DisablePhysic", 0.25f,
     [](GameObject& o) {
       auto& body = o.AddComponent<Rigidbody>();
       // Kinematic first, so that clearing the flag is a visible change: once the delay is over
       // the body is non-kinematic and has gravity off.
       body.SetKinematic(true);
       return std::pair{VexaLibrary::DisablePhysic(body, 0.25f),
                        std::function<bool()>([&body] { return !body.IsKinematic() && !body.UseGravity(); })};
     }},
    {"PlayAnimatorWithDelay", 0.25f,
     [](GameObject& o) {
       auto& animator = o.AddComponent<Animator>();
       return std::pair{VexaLibrary::PlayAnimatorWithDelay(animator, 0.25f, "Open"),
                        std::function<bool()>([&animator] { return animator.CurrentStateName() == "Open"; })};
     }},
    {"PlayParticleDelay", 0.25f,
     [](GameObject& o) {
       auto& particles = o.AddComponent<ParticleSystem>();
       return std::pair{VexaLibrary::PlayParticleDelay(o, 0.25f),
                        std::function<bool()>([&particles] { return particles.IsPlaying(); })};
     }},
    {"WorkingAnimator", 0.25f,
     [](GameObject& o) {
       auto& animator = o.AddComponent<Animator>();
       // The last argument is the state to set: false switches the animator off, just as true in
       // the ActivateCollider row switches the collider on.
       return std::pair{VexaLibrary::WorkingAnimator(o, 0.25f, false),
                        std::function<bool()>([&animator] { return !animator.Enabled(); })};
     }},
};

TEST_F(Switches, EachActsOnceWhenItsDelayIsOverAndNotBefore) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.name);
    GameObject& object = NewObject("Target");
    auto [routine, acted] = c.make(object);
    RoutineHandle handle = Start(std::move(routine));
    // Even a delay of 0 waits for the next frame.
    EXPECT_FALSE(acted());
    // 0.25 s gives 16 frames: 15 must pass without action and the 16th must act. A delay of 0
    // gives 0 frames, so the block below is skipped and the single step after it is the one that
    // acts.
    int frames = static_cast<int>(c.delay * 64);
    if (frames > 1) {
      Step(frames - 1);
      EXPECT_FALSE(acted());
    }
    Step();
    EXPECT_TRUE(acted());
    // The routine ends in the same frame as its action, with no idle frame after it.
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Switches, ADestroyedTargetEndsTheSwitchWithoutAction) {
  for (const SwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.name);
    GameObject& object = NewObject("Target");
    auto [routine, acted] = c.make(object);
    RoutineHandle handle = Start(std::move(routine));
    Destroy(object);
    // Twenty frames outlast the longest delay in the table, 16 frames, so a routine still waiting
    // would have had time to finish.
    Step(20);
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Switches, DelaysCountGameTime) {
  GameObject& object = NewObject("Shard");
  Start(VexaLibrary::Deactivate(object, 0.25f));
  // Set after the start, so the wait has to add up scaled frame times as they come rather than fix
  // an end time in advance. Each frame now counts 1/128 s, still an exact binary fraction.
  GetEngine().SetTimeScale(0.5f);
  // Half speed: 0.25 s of game time is 32 frames.
  Step(31);
  EXPECT_TRUE(object.ActiveSelf());
  Step();
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(Switches, SmoothDisableRigidbodyDampsPerFrameForAHundredFrames) {
  auto& body = NewObject("Detail").AddComponent<Rigidbody>();
  // Gravity and angular drag would also change the velocities and spoil the pure powers of 0.95
  // expected below.
  body.SetUseGravity(false);
  body.SetAngularDrag(0);
  body.SetVelocity({10, 0, 0});
  body.SetAngularVelocity({0, 4, 0});
  RoutineHandle handle = Start(VexaLibrary::SmoothDisableRigidbody(body));
  // The first damping happens inside Start, before any frame: 10 * 0.95 = 9.5. The 99 steps that
  // follow therefore make 100 factors in all, and one more step only ends the routine.
  EXPECT_FLOAT_EQ(body.Velocity().x, 9.5f);
  Step(99);
  EXPECT_NEAR(body.Velocity().x, 10 * std::pow(0.95, 100), 1e-4);
  EXPECT_NEAR(body.AngularVelocity().y, 4 * std::pow(0.95, 100), 1e-4);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_NEAR(body.Velocity().x, 0.059f, 1e-3);
}

TEST_F(Switches, SlowMotionDipsHoldsAndRestoresTheTimeScale) {
  Engine& engine = GetEngine();
  RoutineHandle handle = Start(VexaLibrary::SlowMotion(1));
  // Begins at 1 because Start has already written the first 0.9.
  int slowing = 1;
  while (engine.GetTime().timeScale > 0.1f) {
    Step();
    ++slowing;
  }
  // 0.9^21 is about 0.109, still above 0.1; 0.9^22 is about 0.0985, which ends the dip.
  EXPECT_EQ(slowing, 22);
  EXPECT_NEAR(engine.GetTime().timeScale, 0.0985f, 1e-4);
  // The physics step shrinks with the time scale, from 0.02 s at full speed to about 0.002 s here.
  EXPECT_FLOAT_EQ(engine.GetTime().fixedDeltaTime, engine.GetTime().timeScale * 0.02f);
  // The hold: 0.1 s of game time at about a tenth of the speed, close to a second of frames.
  float reached = engine.GetTime().timeScale;
  int holding = 0;
  // Exact float comparison works because nothing writes the scale during the hold. At 0.0985 / 64
  // s of game time a frame, 0.1 s takes about 65 frames.
  while (engine.GetTime().timeScale == reached) {
    Step();
    ++holding;
  }
  EXPECT_NEAR(holding, 64, 2);
  // The step that ended the loop above already made the first rise, so it is counted here.
  int restoring = 1;
  while (engine.GetTime().timeScale < 1) {
    Step();
    ++restoring;
  }
  EXPECT_EQ(restoring, 25);
  // The figures fit a rise by a factor of 1.1 a frame: 0.0985 * 1.1^24 is about 0.97 and one more
  // factor gives 1.067. The overshoot stays for a frame until the last step writes exactly 1 and
  // 0.02.
  EXPECT_NEAR(engine.GetTime().timeScale, 1.067f, 1e-3);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_EQ(engine.GetTime().timeScale, 1);
  EXPECT_EQ(engine.GetTime().fixedDeltaTime, 0.02f);
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(Switches, TweensSlowDownDuringSlowMotion) {
  Node& node = NewObject("Panel").GetNode();
  Start(VexaLibrary::SlowMotion(1));
  Start(VexaLibrary::LocalLinearMovement(node, {100, 0, 0}, 1));
  // At full speed 40 frames would cover 62.5 units. The dip's 22 frames and 18 held ones add up to
  // about ten full frames, or some 15 units, well below the limit.
  Step(40);
  // Forty frames at a falling scale cover far less than 40/64 of the move.
  EXPECT_LT(node.LocalPosition().x, 30);
}

TEST_F(Switches, AStoppedSlowMotionLeavesTheTimeScaleWhereItWas) {
  RoutineHandle dip = Start(VexaLibrary::SlowMotion(1));
  Step(3);
  // Stopping cuts the routine off before its restoring part, so whoever stops it has to put the
  // time scale and the physics step back.
  dip.Stop();
  float scale = GetEngine().GetTime().timeScale;
  float step = GetEngine().GetTime().fixedDeltaTime;
  Step(100);
  // Four factors for three steps, the first being written by Start.
  EXPECT_FLOAT_EQ(scale, 0.9f * 0.9f * 0.9f * 0.9f);
  EXPECT_EQ(GetEngine().GetTime().timeScale, scale);
  EXPECT_EQ(GetEngine().GetTime().fixedDeltaTime, step);
}

}  // namespace
}  // namespace tc
