// A HUD built from scene JSON: canvas, images, texts, a touch area and a button with bindings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/runner/headless_runner.h"
#include "engine/ui/button.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace tc {
namespace {

// Checks that a HUD described in JSON loads with its field values and that pointer input reaches
// the methods its bindings name. The component here only counts calls and stores the level it is
// given, so the test can read back what the UI invoked. The scene is written to a temporary
// folder, loaded by a headless runner, then pressed and released at two points, with a step after
// each change.
class Steering : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Steering>& t) {
    t.Method("StartMovePlayer", &Steering::StartMovePlayer).Method("FinishMovePlayer", &Steering::FinishMovePlayer);
    t.Method("Restart", &Steering::Restart);
  }
  void StartMovePlayer() { ++starts; }
  void FinishMovePlayer() { ++finishes; }
  void Restart(int level) { restartedAt = level; }
  int starts = 0, finishes = 0, restartedAt = 0;
};
// Lets the scene's "type": "Steering" resolve to this class; the bindings then find its methods by
// the names given in Reflect.
TC_REGISTER_COMPONENT(Steering);

TEST(UiScene, FieldsAndBindingsLoadFromTheScene) {
  auto folder = std::filesystem::temp_directory_path() / "tc_ui_scene";
  // Clears leftovers first, since a failed ASSERT returns before the cleanup at the end.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "scenes");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the scene is loaded.
  std::ofstream(folder / "scenes" / "Hud.json") << R"({"objects": [
    {"name": "Game", "components": [{"type": "Steering"}]},
    {"name": "HUD", "components": [{"type": "Canvas", "_sortOrder": 2}], "children": [
      {"name": "TouchArea", "components": [
        {"type": "UiImage", "_size": [1080, 1920], "_color": [0, 0, 0, 0]},
        {"type": "TouchArea",
         "_onPointerDown": [{"target": "/Game", "component": "Steering", "method": "StartMovePlayer"}],
         "_onPointerUp": [{"target": "/Game", "component": "Steering", "method": "FinishMovePlayer"}]}]},
      {"name": "Restart", "position": [0, -600, 0], "components": [
        {"type": "UiImage", "_size": [400, 150], "_sprite": "button", "_filled": true, "_fillAmount": 0.5},
        {"type": "Button", "_onClick": [{"target": "/Game", "component": "Steering", "method": "Restart",
                                         "argument": 3}]}],
       "children": [{"name": "Label", "components": [
         {"type": "UiText", "_text": "Again", "_fontSize": 60, "_alignment": "left"}]}]}
    ]}
  ]})";
  RunnerOptions options;
  options.assetsFolder = folder;
  options.screen = {540, 960};
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Hud", &error)) << error;
  Engine& engine = runner.GetEngine();
  engine.SetScreen(options.screen);
  auto* steering = engine.Find("/Game")->GetComponent<Steering>();
  auto* image = engine.Find("/HUD/Restart")->GetComponent<UiImage>();
  auto* label = engine.Find("/HUD/Restart/Label")->GetComponent<UiText>();
  EXPECT_EQ(image->Sprite(), "button");
  EXPECT_TRUE(image->Filled());
  // Exact comparison works because 0.5 has an exact binary form.
  EXPECT_EQ(image->FillAmount(), 0.5f);
  EXPECT_EQ(label->Text(), "Again");
  EXPECT_EQ(label->Alignment(), TextAlignment::Left);

  // On a 540 x 960 screen a canvas unit is half a pixel: the button's centre is 300 px below the
  // screen's centre.
  Input& input = engine.GetInput();
  input.PressAt({270, 480 - 300});
  runner.Step();
  input.Release();
  runner.Step();
  // The 3 comes from the binding's "argument"; the field starts at 0.
  EXPECT_EQ(steering->restartedAt, 3);
  // The touch area spans the whole screen, 1080 x 1920 units being 540 x 960 px, yet the button
  // over it took this press.
  EXPECT_EQ(steering->starts, 0);
  // Outside the button, which spans x 170 to 370 and y 142.5 to 217.5, so the press falls to the
  // touch area.
  input.PressAt({100, 800});
  runner.Step();
  input.Release();
  runner.Step();
  EXPECT_EQ(steering->starts, 1);
  EXPECT_EQ(steering->finishes, 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tc
