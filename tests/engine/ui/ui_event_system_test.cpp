// The UI event system: canvas units on any screen, the topmost element that catches touches, and
// touch-area and button bindings on finger down, lift and tap.
#include <gtest/gtest.h>

#include "engine/runner/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace tc {
namespace {

// Counts the calls its bindings make.
class Tally : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Tally>& t) {
    t.Method("Down", &Tally::Down).Method("Up", &Tally::Up).Method("Clicked", &Tally::Clicked);
  }
  void Down() { ++downs; }
  void Up() { ++ups; }
  void Clicked() { ++clicks; }
  int downs = 0, ups = 0, clicks = 0;
};
TC_REGISTER_COMPONENT(Tally);

const TypeInfo& TallyType() { return *ComponentRegistry::Global().Find("Tally"); }

TEST(CanvasMapping, FitsTheReferenceCentred) {
  struct Case {
    Screen screen;
    float scale;
    Vec2 pixel;
    Vec2 units;
  };
  const Case cases[] = {
      {{1080, 1920}, 1.0f, {540, 960}, {0, 0}},
      {{540, 960}, 0.5f, {540, 960}, {540, 960}},
      // Wider than the reference: height decides, bars at the sides.
      {{2000, 1920}, 1.0f, {1000 + 540, 960 + 960}, {540, 960}},
      // Taller: width decides.
      {{1080, 2400}, 1.0f, {0, 1200}, {-540, 0}},
  };
  for (const Case& c : cases) {
    CanvasMapping mapping = CanvasMapping::ForScreen(c.screen);
    EXPECT_FLOAT_EQ(mapping.scale, c.scale);
    EXPECT_EQ(mapping.ToCanvas(c.pixel), c.units);
    EXPECT_EQ(mapping.ToScreen(c.units), c.pixel);
  }
}

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    RunnerOptions options;
    options.screen = Screen{1080, 1920};
    runner = std::make_unique<HeadlessRunner>(options);
    runner->GetEngine().SetScreen(options.screen);
    canvasObject = &Engine().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Canvas>();
    tally = &Engine().CreateObject("Listener").AddComponent<Tally>();
  }
  tc::Engine& Engine() { return runner->GetEngine(); }
  UiImage& AddImage(const char* name, Node* parent, Vec2 position, Vec2 size) {
    GameObject& object = Engine().CreateObject(name, parent ? parent : &canvasObject->GetNode());
    object.GetNode().SetLocalPosition(Vec3(position, 0));
    auto& image = object.AddComponent<UiImage>();
    image.SetSize(size);
    return image;
  }
  TouchArea& AddTouchArea(GameObject& object) {
    auto& area = object.AddComponent<TouchArea>();
    area.OnPointerDown().Add(tally->GetGameObject(), TallyType(), *TallyType().FindMethod("Down"));
    area.OnPointerUp().Add(tally->GetGameObject(), TallyType(), *TallyType().FindMethod("Up"));
    return area;
  }
  Button& AddButton(GameObject& object) {
    auto& button = object.AddComponent<Button>();
    button.OnClick().Add(tally->GetGameObject(), TallyType(), *TallyType().FindMethod("Clicked"));
    return button;
  }
  // Canvas units to pixels on the 1080 x 1920 screen.
  static Vec2 At(Vec2 units) { return units + Vec2(540, 960); }
  void Tap(Vec2 units) {
    Engine().GetInput().PressAt(At(units));
    runner->Step();
    Engine().GetInput().Release();
    runner->Step();
  }

  std::unique_ptr<HeadlessRunner> runner;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  Tally* tally = nullptr;
};

TEST_F(UiFixture, TopmostElementCatchingTouchesWins) {
  UiImage& back = AddImage("Back", nullptr, {0, 0}, {1080, 1920});
  UiImage& panel = AddImage("Panel", nullptr, {0, 0}, {400, 400});
  UiImage& child = AddImage("Child", &back.GetNode(), {300, 0}, {100, 100});
  auto& label = Engine().CreateObject("Label", &panel.GetNode()).AddComponent<UiText>();
  UiEventSystem& events = Engine().Module<UiEventSystem>();
  // A later sibling lies over an earlier one and its children; texts catch nothing by default.
  EXPECT_EQ(events.ElementAt(At({0, 0})), &panel);
  EXPECT_EQ(events.ElementAt(At({300, 0})), &child);
  EXPECT_EQ(events.ElementAt(At({0, 500})), &back);
  (void)label;
  panel.SetRaycastTarget(false);
  EXPECT_EQ(events.ElementAt(At({0, 0})), &back);
  panel.SetRaycastTarget(true);
  panel.SetEnabled(false);
  EXPECT_EQ(events.ElementAt(At({0, 0})), &back);
  panel.SetEnabled(true);
  panel.GetGameObject().SetActive(false);
  EXPECT_EQ(events.ElementAt(At({0, 0})), &back);
  panel.GetGameObject().SetActive(true);
  // The node's scale grows the rectangle.
  panel.GetNode().SetLocalScale({2, 2, 1});
  EXPECT_EQ(events.ElementAt(At({350, 0})), &panel);

  // A canvas with a higher sort order is on top, whatever the creation order.
  GameObject& overlay = Engine().CreateObject("Overlay");
  overlay.AddComponent<Canvas>().SetSortOrder(-1);
  UiImage& low = AddImage("Low", &overlay.GetNode(), {0, 0}, {50, 50});
  EXPECT_EQ(events.ElementAt(At({0, 0})), &panel);
  overlay.GetComponent<Canvas>()->SetSortOrder(5);
  EXPECT_EQ(events.ElementAt(At({0, 0})), &low);
  EXPECT_EQ(events.ElementAt(At({600, 0})), nullptr);
}

TEST_F(UiFixture, TouchAreaHearsDownAndLiftWhereverTheFingerGoes) {
  UiImage& area = AddImage("Area", nullptr, {0, 0}, {200, 200});
  AddTouchArea(area.GetGameObject());
  UiEventSystem& events = Engine().Module<UiEventSystem>();
  Engine().GetInput().PressAt(At({50, 50}));
  runner->Step();
  EXPECT_EQ(tally->downs, 1);
  EXPECT_TRUE(events.PressWentToUi());
  Engine().GetInput().MoveTo(At({500, 900}));
  runner->Step();
  EXPECT_FALSE(events.IsPointerOverUi());
  Engine().GetInput().Release();
  runner->Step();
  EXPECT_EQ(tally->ups, 1);

  // A touch that misses every element goes to the game.
  Tap({400, 800});
  EXPECT_EQ(tally->downs, 1);
  EXPECT_FALSE(events.PressWentToUi());

  // A press and a lift within one frame still make a down and an up, in that order.
  Engine().GetInput().PressAt(At({0, 0}));
  Engine().GetInput().Release();
  runner->Step();
  EXPECT_EQ(tally->downs, 2);
  EXPECT_EQ(tally->ups, 2);

  // A disabled touch area hears nothing.
  area.GetGameObject().GetComponent<TouchArea>()->SetEnabled(false);
  Tap({0, 0});
  EXPECT_EQ(tally->downs, 2);
}

TEST_F(UiFixture, ABackgroundBlocksWhatLiesBehindIt) {
  UiImage& area = AddImage("Area", nullptr, {0, 0}, {1080, 1920});
  AddTouchArea(area.GetGameObject());
  AddImage("Shade", nullptr, {0, 0}, {1080, 1920});
  Tap({0, 0});
  EXPECT_EQ(tally->downs, 0);
  EXPECT_TRUE(Engine().Module<UiEventSystem>().PressWentToUi());
}

TEST_F(UiFixture, ButtonClicksOnATapThatStaysOnIt) {
  UiImage& frame = AddImage("Frame", nullptr, {0, 0}, {300, 120});
  Button& button = AddButton(frame.GetGameObject());
  // The touch is caught by the label's image below the button and bubbles up to it.
  AddImage("Icon", &frame.GetNode(), {0, 0}, {60, 60});
  Tap({0, 0});
  EXPECT_EQ(tally->clicks, 1);

  // Lifted off the button: no click.
  Engine().GetInput().PressAt(At({0, 0}));
  runner->Step();
  Engine().GetInput().MoveTo(At({400, 400}));
  Engine().GetInput().Release();
  runner->Step();
  EXPECT_EQ(tally->clicks, 1);

  button.SetInteractable(false);
  Tap({0, 0});
  EXPECT_EQ(tally->clicks, 1);
}

}  // namespace
}  // namespace tc
