// Fill amounts: the value-tested ease, the bar that starts from a given fill, and its delayed form.
#include "engine/ui/ui_image.h"
#include "tween_fixture.h"

namespace tc {
namespace {

using Fill = TweenFixture;

TEST_F(Fill, FillMembersFollowTheirStartAndRunTests) {
  struct Case {
    const char* name;
    Routine (*make)(UiImage&);
    float firstWrite;
    // Steps that write, after the one in the starting call, before the finishing step.
    int laterWrites;
    float delayFrames;
  };
  // 0.5 s at 1/64 s a frame: each step adds 1/32.
  const Case cases[] = {
      {"SmoothFillAmount", [](UiImage& i) { return VexaLibrary::SmoothFillAmount(i, 0.0f, 0.5f); }, 1 - 1.0f / 32, 31,
       0},
      // Set to `from` at once, then one frame along.
      {"SmoothFillerAmount", [](UiImage& i) { return VexaLibrary::SmoothFillerAmount(i, 0.5f, 0.75f, 0.5f); },
       0.5f + 0.25f / 32, 31, 0},
      {"SmoothFillerAmountWithDelay",
       [](UiImage& i) { return VexaLibrary::SmoothFillerAmountWithDelay(i, 0.5f, 0.75f, 0.5f, 0.25f); },
       0.5f + 0.25f / 32, 31, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& bar = NewObject("Bar").AddComponent<UiImage>();
    bar.SetFillAmount(1);
    RoutineHandle handle = Start(c.make(bar));
    if (c.delayFrames > 0) {
      // Not set to `from` before the first step.
      Step(static_cast<int>(c.delayFrames) - 1);
      EXPECT_EQ(bar.FillAmount(), 1);
      Step();
    }
    EXPECT_NEAR(bar.FillAmount(), c.firstWrite, 1e-6);
    Step(c.laterWrites);
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(Fill, SmoothFillAmountWithinATouchOfItsTargetWritesNothing) {
  auto& bar = NewObject("Bar").AddComponent<UiImage>();
  bar.SetFillAmount(0.5f);
  RoutineHandle handle = Start(VexaLibrary::SmoothFillAmount(bar, 0.5005f, 0.3f));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(bar.FillAmount(), 0.5f);
}

TEST_F(Fill, SmoothFillerAmountReachesItsEndInItsTime) {
  auto& bar = NewObject("Progress").AddComponent<UiImage>();
  RoutineHandle handle = Start(VexaLibrary::SmoothFillerAmount(bar, 0.5f, 0.75f, 0.3f));
  // 0.3 s: the 20th step (19.2 frames' worth) writes the end.
  Step(18);
  EXPECT_LT(bar.FillAmount(), 0.75f);
  Step();
  EXPECT_EQ(bar.FillAmount(), 0.75f);
  Step();
  EXPECT_FALSE(handle.IsRunning());
  // A destroyed bar ends it without a write.
  RoutineHandle gone = Start(VexaLibrary::SmoothFillerAmount(bar, 0, 1, 0.3f));
  Destroy(bar.GetGameObject());
  Step(2);
  EXPECT_FALSE(gone.IsRunning());
  EXPECT_FALSE(Start(VexaLibrary::SmoothFillerAmount(Ref<UiImage>(), 0, 1, 0.3f)).IsRunning());
}

}  // namespace
}  // namespace tc
