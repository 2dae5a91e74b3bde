// Alpha and colour tweens: images, sprites, texts and 3D texts; materials and blend shapes.
#include <functional>

#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_3d.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "tween_fixture.h"

namespace tc {
namespace {

// One alpha tween on a fresh target of its kind, behind one interface.
struct AlphaTarget {
  std::function<float()> alpha;
  std::function<Color()> color;
  std::function<void(Color)> set;
};

// One row of the table. The make function has to return the routine unstarted, since the test sets
// the start colour between making and starting it.
struct AlphaCase {
  const char* name;
  // Makes the target on the object and returns the routine to run on it.
  std::function<Routine(GameObject&, AlphaTarget&)> make;
  float startAlpha;
  float endAlpha;
  // In seconds, but the test only asks whether it is above zero and then waits a fixed 16 frames,
  // so a delayed row has to use 0.25.
  float delay;
  // Fraction tests run 32 steps (33 with f <= 1); value tests end one step after the value lands.
  enum class Test { BelowOne, UpToOne, Value } test;
};

// Adds the component and points the three closures at it by reference, so they may be called only
// while the object lives. Returning the component lets a row attach it and pass it to its tween in
// one expression.
template <class T>
T& Attach(GameObject& object, AlphaTarget& target) {
  T& component = object.AddComponent<T>();
  target.alpha = [&component] { return component.GetColor().a; };
  target.color = [&component] { return component.GetColor(); };
  target.set = [&component](Color c) { component.SetColor(c); };
  return component;
}

const AlphaCase kAlphaCases[] = {
    {"ImageAlpha",
     [](GameObject& o, AlphaTarget& t) { return VexaLibrary::ImageAlpha(Attach<UiImage>(o, t), 0.25f, kTime); }, 1,
     0.25f, 0, AlphaCase::Test::BelowOne},
    {"ImageAlphaToAlphaWithDelay",
     [](GameObject& o, AlphaTarget& t) {
       // The 0.9 differs from the row's start alpha of 1 on purpose: the first write is expected
       // at 1 - 1/32 = 0.96875, which shows that the fade leaves from the image's own alpha.
       return VexaLibrary::ImageAlphaToAlphaWithDelay(Attach<UiImage>(o, t), 0.9f, 0, kTime, 0.25f);
     },
     1, 0, 0.25f, AlphaCase::Test::Value},
    {"ImageAlphaToZeroDelay",
     [](GameObject& o, AlphaTarget& t) {
       return VexaLibrary::ImageAlphaToZeroDelay(Attach<UiImage>(o, t), kTime, 0.25f);
     },
     1, 0, 0.25f, AlphaCase::Test::Value},
    {"SpriteAlpha",
     [](GameObject& o, AlphaTarget& t) { return VexaLibrary::SpriteAlpha(Attach<SpriteRenderer>(o, t), 0.5f, kTime); },
     1, 0.5f, 0, AlphaCase::Test::UpToOne},
    {"TextAlphaToZeroDelay",
     [](GameObject& o, AlphaTarget& t) {
       return VexaLibrary::TextAlphaToZeroDelay(Attach<UiText>(o, t), kTime, 0.25f);
     },
     1, 0, 0.25f, AlphaCase::Test::Value},
    {"TextMeshAlphaToZero",
     [](GameObject& o, AlphaTarget& t) { return VexaLibrary::TextMeshAlphaToZero(Attach<Text3D>(o, t), kTime); }, 1, 0,
     0, AlphaCase::Test::Value},
    {"TextAlphaToOne",
     [](GameObject& o, AlphaTarget& t) {
       Attach<UiText>(o, t).SetColor({1, 1, 1, 0});
       // Fetched from the object again because the line above uses up the reference from Attach to
       // clear the alpha.
       return VexaLibrary::TextAlphaToOne(*o.GetComponent<UiText>(), kTime);
     },
     0, 1, 0, AlphaCase::Test::Value},
};

using AlphaAndColor = TweenFixture;

TEST_F(AlphaAndColor, AlphaTweensChangeOnlyAlphaAndEndOnTheirTest) {
  for (const AlphaCase& c : kAlphaCases) {
    SCOPED_TRACE(c.name);
    GameObject& object = NewObject("Target");
    AlphaTarget target;
    Routine routine = c.make(object, target);
    // Set after the routine is made and before it starts, so a tween that took its start value
    // when it was made would miss this alpha.
    target.set({0.2f, 0.4f, 0.6f, c.startAlpha});
    RoutineHandle handle = Start(std::move(routine));
    if (c.delay > 0) {
      // 0.25 s is 16 frames of 1/64 s. After 15 the alpha is untouched; the 16th step ends the
      // delay and also makes the first write, which an undelayed tween makes inside Start. From
      // here both kinds share one schedule.
      Step(15);
      EXPECT_EQ(target.alpha(), c.startAlpha);
      Step();
    }
    // For ImageAlpha, 1 to 0.25 over 32 steps gives 1 - 0.75 / 32 = 0.9766 here.
    EXPECT_NEAR(target.alpha(), c.startAlpha + (c.endAlpha - c.startAlpha) / kSteps, 1e-5);
    // Someone else recolours meanwhile: the tween keeps the new r, g, b.
    target.set({0.9f, 0.8f, 0.7f, target.alpha()});
    // The first write is already done, so 31 more steps bring the 32nd, which has to land exactly
    // on the end alpha.
    Step(kSteps - 1);
    EXPECT_EQ(target.color(), Color(0.9f, 0.8f, 0.7f, c.endAlpha));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    // BelowOne and Value routines finish in the step after the end value. UpToOne still accepts a
    // fraction of exactly 1, so it runs a 33rd step and finishes in the one after.
    EXPECT_EQ(handle.IsRunning(), c.test == AlphaCase::Test::UpToOne);
    Step();
    EXPECT_FALSE(handle.IsRunning());
  }
}

TEST_F(AlphaAndColor, ValueTestsStartFromTheValueAfterTheDelayAndStopAtOnceWhenThere) {
  auto& image = NewObject("Curtain").AddComponent<UiImage>();
  image.SetColor({0, 0, 0, 1});
  RoutineHandle fade = Start(VexaLibrary::ImageAlphaToAlphaWithDelay(image, 1, 0, kTime, 0.25f));
  Step(15);
  // Changed on the last frame of the delay, so the next write tells the two possible starts apart:
  // 0.4 - 0.4 / 32 = 0.3875 from the image, 1 - 1 / 32 = 0.96875 from the argument.
  image.SetColor({0, 0, 0, 0.4f});
  Step();
  // From 0.4, not from the `from` argument.
  EXPECT_NEAR(image.GetColor().a, 0.4f - 0.4f / kSteps, 1e-5);
  // 31 steps of writing and the finishing one.
  Step(kSteps);
  EXPECT_EQ(image.GetColor().a, 0);
  EXPECT_FALSE(fade.IsRunning());

  // Already transparent: nothing written, finished right after the delay.
  image.SetColor({0, 0, 0, 0});
  RoutineHandle clear = Start(VexaLibrary::ImageAlphaToZeroDelay(image, kTime, 0));
  // Even a delay of 0 keeps the routine alive past the starting call; it takes one step to find
  // that there is nothing to fade.
  EXPECT_TRUE(clear.IsRunning());
  Step();
  EXPECT_FALSE(clear.IsRunning());

  // Held away from its end by another writer, a value-tested fade keeps writing its end value.
  image.SetColor({0, 0, 0, 1});
  RoutineHandle held = Start(VexaLibrary::ImageAlphaToZeroDelay(image, kTime, 0));
  // 100 frames are about three times the fade's 32. The alpha goes back to 1 before each step, so
  // the routine never finds its end value in place, while its own write comes last in the frame
  // and is what the check after the loop reads.
  for (int frame = 0; frame < 100; ++frame) {
    image.SetColor({0, 0, 0, 1});
    Step();
  }
  EXPECT_TRUE(held.IsRunning());
  EXPECT_EQ(image.GetColor().a, 0);
}

TEST_F(AlphaAndColor, ImageAlphaReachesItsTargetInItsTime) {
  auto& image = NewObject("Panel").AddComponent<UiImage>();
  image.SetColor({0.1f, 0.2f, 0.3f, 0});
  RoutineHandle handle = Start(VexaLibrary::ImageAlpha(image, 0.3f, 0.3f));
  // 0.3 s is 19.2 frames: the 20th step writes 0.3.
  Step(18);
  // The starting call wrote once, so this is the 19th write: 0.3 * 19 / 19.2, about 0.297.
  EXPECT_LT(image.GetColor().a, 0.3f);
  Step();
  // 20 / 19.2 is more than 1, so the fraction has to be clamped; unclamped, the alpha would be
  // 0.3125.
  EXPECT_EQ(image.GetColor(), Color(0.1f, 0.2f, 0.3f, 0.3f));
  Step();
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(AlphaAndColor, FadeInOutRisesAndFallsOnce) {
  auto& image = NewObject("Glow").AddComponent<UiImage>();
  image.SetColor({1, 1, 1, 1});
  RoutineHandle handle = Start(VexaLibrary::ImageFadeInOut(image, 1, 0.2f, 0.8f));
  // Set to 0.2 at once, then one frame up (rate 1 / 0.5 s).
  EXPECT_NEAR(image.GetColor().a, 0.2f + 0.6f / 32, 1e-5);
  Step(31);
  EXPECT_EQ(image.GetColor().a, 0.8f);
  Step();
  // The fall writes in the step right after the peak, with no frame held at the top: 0.8 - 0.01875
  // = 0.78125. Rise and fall take 32 writes each, which makes up the full second.
  EXPECT_NEAR(image.GetColor().a, 0.8f - 0.6f / 32, 1e-5);
  Step(31);
  EXPECT_EQ(image.GetColor().a, 0.2f);
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());

  // With min at or above max only the first write happens.
  RoutineHandle flat = Start(VexaLibrary::ImageFadeInOut(image, 1, 0.5f, 0.5f));
  EXPECT_EQ(image.GetColor().a, 0.5f);
  // It ends within the starting call, with no step needed.
  EXPECT_FALSE(flat.IsRunning());
}

TEST_F(AlphaAndColor, ColorToColorRunsFromTheGivenColourAfterItsDelay) {
  auto& image = NewObject("Button").AddComponent<UiImage>();
  image.SetColor({1, 1, 1, 1});
  Color from(0, 0, 0, 0), to(1, 0.5f, 0.25f, 1);
  RoutineHandle handle = Start(VexaLibrary::ColorToColor(image, from, to, kTime, 0.25f));
  Step(15);
  // The given start colour is not applied while the delay runs; the image stays white until the
  // 16th step.
  EXPECT_EQ(image.GetColor(), Color(1));
  Step();
  // Starting from all zeros, one step of 32 is simply the end colour divided by 32, alpha
  // included.
  EXPECT_EQ(image.GetColor(), to / float(kSteps));
  Step(kSteps - 1);
  EXPECT_EQ(image.GetColor(), to);
  Step();
  // Like the UpToOne rows above, it takes one more step at the end colour before the finishing
  // one.
  EXPECT_TRUE(handle.IsRunning());
  Step();
  EXPECT_FALSE(handle.IsRunning());
  // The image going away ends it.
  RoutineHandle gone = Start(VexaLibrary::ColorToColor(image, from, to, kTime, 0));
  Destroy(image.GetGameObject());
  Step(2);
  EXPECT_FALSE(gone.IsRunning());
}

TEST_F(AlphaAndColor, MaterialColoursGoToTheRenderersOwnInstance) {
  // Both renderers draw with this one material, so a tween that wrote to it would recolour the
  // other object too.
  auto shared = std::make_shared<const Material>("Skin", Color(1, 1, 1, 1));
  struct Case {
    const char* name;
    bool skinned;
  };
  for (Case c : {Case{"ChangeMaterialColor", true}, Case{"ChangeMaterialMeshColor", false}}) {
    SCOPED_TRACE(c.name);
    GameObject& object = NewObject("Body");
    GameObject& other = NewObject("Other");
    // The casts give both branches one type; pointers to two different renderer classes have no
    // common type for the conditional.
    Renderer* renderer = c.skinned ? static_cast<Renderer*>(&object.AddComponent<SkinnedMeshRenderer>())
                                   : static_cast<Renderer*>(&object.AddComponent<MeshRenderer>());
    Renderer& otherRenderer = other.AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(shared);
    otherRenderer.SetSharedMaterial(shared);
    Color to(1, 0, 0, 1);
    RoutineHandle handle = Start(c.skinned ? VexaLibrary::ChangeMaterialColor(object, to, kTime)
                                           : VexaLibrary::ChangeMaterialMeshColor(object, to, kTime));
    // One step of 32 from white to red: green and blue drop to 0.96875 while red and alpha stay at
    // 1. The emission colour has to follow with the same values.
    Color first = Color(1) + (to - Color(1)) / float(kSteps);
    EXPECT_EQ(renderer->DrawnMaterial()->GetColor(), first);
    EXPECT_EQ(renderer->DrawnMaterial()->GetColor(kEmissionColorProperty), first);
    Step(kSteps - 1);
    EXPECT_EQ(renderer->DrawnMaterial()->GetColor(), to);
    EXPECT_EQ(renderer->DrawnMaterial()->GetColor(kEmissionColorProperty), to);
    // Neither the neighbour nor the shared material may change, however far the tween has run.
    EXPECT_EQ(otherRenderer.DrawnMaterial()->GetColor(), Color(1));
    EXPECT_EQ(shared->GetColor(), Color(1));
    Step(2);
    EXPECT_FALSE(handle.IsRunning());
  }
  // An object without the renderer is left alone.
  RoutineHandle none = Start(VexaLibrary::ChangeMaterialColor(NewObject("Bare"), Color(0), kTime));
  // With no renderer to drive, the routine ends in the starting call.
  EXPECT_FALSE(none.IsRunning());
}

TEST_F(AlphaAndColor, BlendshapeSetsItsStartAfterTheDelayAndDrivesOnlyShapeZero) {
  auto& body = NewObject("Monster").AddComponent<SkinnedMeshRenderer>();
  body.SetBlendShapeWeight(0, 50);
  body.SetBlendShapeWeight(1, 30);
  RoutineHandle handle = Start(VexaLibrary::ChangeBlendshape(body, 0, 100, kTime, 0.25f));
  Step(15);
  // The weight of 50 has to survive the delay: the start value of 0 is not put in early.
  EXPECT_EQ(body.GetBlendShapeWeight(0), 50);
  Step();
  // 100 / 32 = 3.125, counted from the given start of 0. Leaving from the weight of 50 would give
  // 51.5625 instead.
  EXPECT_EQ(body.GetBlendShapeWeight(0), 100.0f / kSteps);
  Step(kSteps - 1);
  EXPECT_EQ(body.GetBlendShapeWeight(0), 100);
  // Shape 1 was given its own weight so that a write to the wrong index would show.
  EXPECT_EQ(body.GetBlendShapeWeight(1), 30);
  Step(2);
  EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
}  // namespace tc
