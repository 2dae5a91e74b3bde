// Camera and animator tweens: field of view, orthographic size, follow offset, the shake and the
// animator's speed.
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "tween_fixture.h"

namespace tc {
namespace {

using CameraAndAnimator = TweenFixture;

TEST_F(CameraAndAnimator, LensTweensEndOnTheirValueTests) {
  struct Case {
    const char* name;
    // Plain function pointers, so the lambdas in the table cannot capture anything.
    Routine (*make)(Camera&);
    float (Camera::*read)() const;
    // Counted in frames, unlike the seconds passed to the tween: 0.25 s at 1/64 s a frame is 16.
    float delayFrames;
  };
  const Case cases[] = {
      {"SmoothCameraFOWDelay", [](Camera& c) { return VexaLibrary::SmoothCameraFOWDelay(c, 92, kTime, 0.25f); },
       &Camera::FieldOfView, 16},
      {"SmoothCameraOrthoSize", [](Camera& c) { return VexaLibrary::SmoothCameraOrthoSize(c, 92, kTime); },
       &Camera::OrthographicSize, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& camera = NewObject("Camera").AddComponent<Camera>();
    // From 60 to 92 is 32 units over 32 steps, one whole unit each, so the values can be compared
    // exactly. Both lenses start at 60, whichever one the case reads.
    camera.SetFieldOfView(60);
    camera.SetOrthographicSize(60);
    RoutineHandle handle = Start(c.make(camera));
    if (c.delayFrames > 0) {
      Step(static_cast<int>(c.delayFrames) - 1);
      EXPECT_EQ((camera.*c.read)(), 60);
      Step();
    }
    EXPECT_EQ((camera.*c.read)(), 61);
    Step(kSteps - 1);
    EXPECT_EQ((camera.*c.read)(), 92);
    EXPECT_TRUE(handle.IsRunning());
    // The finishing step. The restart below aims 0.005 from the current orthographic size, a gap
    // the tween counts as arrived.
    Step();
    EXPECT_FALSE(handle.IsRunning());
    // Already there: ends at once without a write.
    EXPECT_FALSE(
        Start(VexaLibrary::SmoothCameraOrthoSize(camera, camera.OrthographicSize() + 0.005f, kTime)).IsRunning());
  }
}

TEST_F(CameraAndAnimator, CameraOffsetEasesLinearlyAndTestsItsBodyAtTheStart) {
  auto& rig = NewObject("PlayCamera").AddComponent<VirtualCamera>();
  rig.SetFollowOffset({0, 16, -14});
  Vec3 to(0, 17, -14.55f);
  RoutineHandle handle = Start(VexaLibrary::SmoothCameraOffset(rig, to, 0.3f));
  // 0.3 s is 19.2 frames, so the first write covers 1 / 19.2 of the way: y goes from 16 to about
  // 16.052.
  ExpectNear(rig.FollowOffset(), Vec3(0, 16, -14) + (to - Vec3(0, 16, -14)) / 0.3f / 64.0f);
  // Brings the 20th write, past 19.2 frames, so the offset is held at the goal and matches it
  // exactly.
  Step(19);
  EXPECT_EQ(rig.FollowOffset(), to);
  Step();
  EXPECT_FALSE(handle.IsRunning());
  // An empty reference ends the routine in the starting call.
  EXPECT_FALSE(Start(VexaLibrary::SmoothCameraOffset(Ref<VirtualCamera>(), to, 0.3f)).IsRunning());
}

TEST_F(CameraAndAnimator, ShakePeaksHalfwayAndEndsStill) {
  auto& rig = NewObject("PlayCamera").AddComponent<VirtualCamera>();
  RoutineHandle handle = Start(VexaLibrary::SmoothCameraShake(rig, 2, 1));
  // Halves of 0.5 s: 1/32 a step; the first half's 32nd step is the peak, its 33rd passes 1.
  EXPECT_EQ(rig.AmplitudeGain(), 2.0f / 32);
  Step(31);
  EXPECT_EQ(rig.AmplitudeGain(), 2);
  Step();
  // The 33rd step adds nothing to the gain because the fraction is clamped, so the peak lasts two
  // frames.
  EXPECT_EQ(rig.AmplitudeGain(), 2);
  // The switch: reset, advanced once, written from the intensity down.
  Step();
  EXPECT_EQ(rig.AmplitudeGain(), 2 - 2.0f / 32);
  Step(31);
  EXPECT_EQ(rig.AmplitudeGain(), 0);
  Step();
  // The second half has its own 33rd step, which writes 0 again; only the step after it finishes
  // the routine.
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(rig.AmplitudeGain(), 0);
  // Stopped part-way, as the rig does before a new shake, it leaves what it wrote.
  RoutineHandle interrupted = Start(VexaLibrary::SmoothCameraShake(rig, 2, 1));
  Step(3);
  // One write in the starting call and three steps make four, so the gain stays at 2 * 4 / 32 =
  // 0.25. Stopping does not bring it back to 0, and the step that follows shows that nothing more
  // is written.
  interrupted.Stop();
  Step();
  EXPECT_EQ(rig.AmplitudeGain(), 2.0f * 4 / 32);
}

TEST_F(CameraAndAnimator, AnimatorSpeedOnTheObjectsAnimator) {
  GameObject& hero = NewObject("Hero");
  auto& animator = hero.AddComponent<Animator>();
  RoutineHandle handle = Start(VexaLibrary::SmoothAnimatorSpeed(hero, 3, kTime));
  // The test sets no speed beforehand, so this also relies on a new animator running at 1: the way
  // to 3 is 2, and one step of it is 0.0625.
  EXPECT_EQ(animator.Speed(), 1 + 2.0f / 32);
  Step(kSteps - 1);
  EXPECT_EQ(animator.Speed(), 3);
  Step();
  EXPECT_TRUE(handle.IsRunning());
  Destroy(hero);
  Step();
  EXPECT_FALSE(handle.IsRunning());
  // An object without an animator ends the routine at once.
  EXPECT_FALSE(Start(VexaLibrary::SmoothAnimatorSpeed(NewObject("NoAnimator"), 3, kTime)).IsRunning());
}

TEST_F(CameraAndAnimator, AnimatorKeepsParametersLayersAndItsState) {
  auto& animator = NewObject("Hero").AddComponent<Animator>();
  animator.SetBool("Walk", true);
  animator.SetInteger("Death", 2);
  animator.SetFloat("Blend", 0.5f);
  EXPECT_TRUE(animator.GetBool("Walk"));
  // Never set, so it reads as false.
  EXPECT_FALSE(animator.GetBool("Push"));
  EXPECT_EQ(animator.GetInteger("Death"), 2);
  EXPECT_EQ(animator.GetFloat("Blend"), 0.5f);
  // Untouched, layer 0 has full weight and layer 1 has none.
  EXPECT_EQ(animator.GetLayerWeight(0), 1);
  EXPECT_EQ(animator.GetLayerWeight(1), 0);
  animator.SetLayerWeight(1, 0.25f);
  EXPECT_EQ(animator.GetLayerWeight(1), 0.25f);
  animator.Play("Finish");
  Step(32);
  EXPECT_EQ(animator.CurrentStateName(), "Finish");
  // 32 frames of 1/64 s at normal speed: the state time is in seconds.
  EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-5);
  // Disabled, it holds its pose; played again, it starts over.
  animator.SetEnabled(false);
  Step(10);
  EXPECT_NEAR(animator.StateTime(), 0.5f, 1e-5);
  // Read just before the replay, so the check does not depend on how many plays came earlier.
  std::uint32_t plays = animator.PlayCount();
  animator.Play("Finish");
  EXPECT_EQ(animator.StateTime(), 0);
  // The state name is the same before and after a replay; the count is what tells a restart from a
  // state that simply went on.
  EXPECT_EQ(animator.PlayCount(), plays + 1);
}

}  // namespace
}  // namespace tc
