// A hit test, asked every frame a finger is down, allocates nothing once warmed up, and still
// ranks the canvases by sort order with ties in creation order.
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"

namespace tc {
namespace {

TEST(UiAllocation, HitTestsOverSortedCanvasesAllocateNothing) {
  RunnerOptions options;
  options.screen = Screen{1080, 1920};
  HeadlessRunner runner(options);
  Engine& engine = runner.GetEngine();
  engine.SetScreen(options.screen);
  // Made out of order, with ties: the one on top is the later of the two highest.
  const int orders[] = {3, 7, 3, -2, 7, 0};
  std::vector<Canvas*> canvases;
  std::vector<UiImage*> images;
  for (int order : orders) {
    GameObject& object = engine.CreateObject("Canvas");
    canvases.push_back(&object.AddComponent<Canvas>());
    canvases.back()->SetSortOrder(order);
    auto& image = engine.CreateObject("Image", &object.GetNode()).AddComponent<UiImage>();
    image.SetSize({200, 200});
    images.push_back(&image);
  }
  UiEventSystem& events = engine.Module<UiEventSystem>();
  Vec2 middle(540, 960);
  EXPECT_EQ(events.ElementAt(middle), images[4]);
  std::vector<Canvas*> drawn;
  Canvas::InDrawOrder(engine, drawn);
  EXPECT_EQ(drawn,
            (std::vector<Canvas*>{canvases[3], canvases[5], canvases[0], canvases[2], canvases[1], canvases[4]}));

  bench::AllocationCounter allocations;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(events.ElementAt(middle), images[4]);
  EXPECT_EQ(allocations.Counted().count, 0);
}

}  // namespace
}  // namespace tc
