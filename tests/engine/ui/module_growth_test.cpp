// A touch binding that brings in a module for the first time (here a material library, as a
// prefab naming a material would) while the frame is handing the pointer to the UI.
#include <gtest/gtest.h>

#include "engine/render/material_library.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_image.h"

namespace tc {
namespace {

class LateModuleUser : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LateModuleUser>& t) { t.Method("Use", &LateModuleUser::Use); }
  void Use() {
    for (int i = 0; i < 8; ++i) GetEngine().Module<MaterialLibrary>();
    used = true;
  }
  bool used = false;
};
TC_REGISTER_COMPONENT(LateModuleUser);

// A module that is there after the UI's, so the frame still has modules to visit after the
// binding ran.
class IdleModule : public EngineModule {
 public:
  explicit IdleModule(Engine&) {}
  void OnInput() override { ++inputs; }
  int inputs = 0;
};

TEST(EngineModules, AModuleCreatedDuringAnotherModulesHookIsSafe) {
  RunnerOptions options;
  options.screen = {1080, 1920};
  HeadlessRunner runner(options);
  Engine& engine = runner.GetEngine();
  engine.SetScreen(options.screen);
  auto& user = engine.CreateObject("User").AddComponent<LateModuleUser>();
  GameObject& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& area = engine.CreateObject("Area", &canvas.GetNode());
  area.AddComponent<UiImage>().SetSize({1080, 1920});
  const TypeInfo& type = *ComponentRegistry::Global().Find("LateModuleUser");
  area.AddComponent<TouchArea>().OnPointerDown().Add(user.GetGameObject(), type, *type.FindMethod("Use"));
  IdleModule& idle = engine.Module<IdleModule>();
  engine.GetInput().PressAt({540, 960});
  runner.Step();
  EXPECT_TRUE(user.used);
  EXPECT_EQ(idle.inputs, 1);
  EXPECT_NE(engine.FindModule<MaterialLibrary>(), nullptr);
}

}  // namespace
}  // namespace tc
