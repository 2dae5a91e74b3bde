// A component type that checks itself refuses the load it is part of, judged on its final values;
// one that checks its scene is refused by the validator and left to complain itself at run time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/runner/headless_runner.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "engine/scene/scene_validator.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

class Gate : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Gate>& t) { t.Field("_width", &Gate::_width); }
  std::string Validate() const { return _width > 0 ? std::string() : "_width must be above 0"; }
  float _width = 0;
};
TC_REGISTER_COMPONENT(Gate);

// Needs a Gate somewhere in its scene.
class GateSwitch : public Behaviour {
 public:
  std::string CheckScene(const SceneContents& scene) const {
    return scene.Has<Gate>() ? std::string() : "the scene has no Gate to open";
  }
};
TC_REGISTER_COMPONENT(GateSwitch);

class ComponentValidation : public testing::Test {
 protected:
  ComponentValidation() {
    std::filesystem::create_directories(_folder / "scenes");
    std::filesystem::create_directories(_folder / "prefabs");
    Write("scenes/Good.json", R"({"objects": [{"name": "Marker"}]})");
    // The prefab alone is invalid; an instance may set it right.
    Write("prefabs/gate.json", R"({"name": "Gate", "components": [{"type": "Gate"}]})");
  }
  void Write(const std::string& file, const std::string& text) { WriteFile(_folder / file, text); }
  RunnerOptions Options() const {
    RunnerOptions options;
    options.assetsFolder = _folder.Path();
    return options;
  }

  TempFolder _folder;
};

TEST_F(ComponentValidation, RefusedSceneNamesFileObjectAndTypeAndKeepsTheRunningScene) {
  Write("scenes/Bad.json", R"({"objects": [{"name": "Holder", "children": [
    {"name": "Gate", "components": [{"type": "Gate", "_width": -1}]}]}]})");
  HeadlessRunner runner(Options());
  ASSERT_TRUE(runner.LoadScene("Good"));
  std::string error;
  EXPECT_FALSE(runner.LoadScene("Bad", &error));
  EXPECT_NE(error.find("Bad.json: /Holder/Gate: Gate: _width must be above 0"), std::string::npos) << error;
  EXPECT_EQ(runner.GetEngine().ActiveSceneName(), "Good");
  EXPECT_NE(runner.GetEngine().Find("/Marker"), nullptr);
}

TEST_F(ComponentValidation, PrefabInstancesAreJudgedAfterTheirOverrides) {
  Write("scenes/Mended.json", R"({"objects": [{"prefab": "gate", "overrides": [
    {"path": ".", "components": [{"type": "Gate", "_width": 2}]}]}]})");
  Write("scenes/Plain.json", R"({"objects": [{"prefab": "gate"}]})");
  HeadlessRunner runner(Options());
  std::string error;
  EXPECT_TRUE(runner.LoadScene("Mended", &error)) << error;
  EXPECT_FALSE(runner.LoadScene("Plain", &error));
  EXPECT_NE(error.find("gate.json: /Gate: Gate: _width must be above 0"), std::string::npos) << error;
  // Instantiating at run time is refused the same way, with nothing left behind.
  EXPECT_EQ(runner.GetEngine().Instantiate("gate"), nullptr);
  EXPECT_EQ(runner.GetEngine().FindAll<Gate>().size(), 1u);
}

TEST_F(ComponentValidation, ValidatorRefusesASceneLackingWhatAComponentNeedsWhileTheLoadGoesAhead) {
  Write("scenes/Lonely.json", R"({"objects": [{"name": "Holder", "children": [
    {"name": "Switch", "components": [{"type": "GateSwitch"}]}]}]})");
  // Found anywhere: in a prefab instance, on an object that starts inactive.
  Write("scenes/InPrefab.json", R"({"objects": [{"name": "Switch", "components": [{"type": "GateSwitch"}]},
    {"prefab": "gate", "active": false, "overrides": [{"path": ".", "components": [{"type": "Gate", "_width": 2}]}]}]})");
  EXPECT_EQ(
      ValidateSceneFile(_folder / "scenes/Lonely.json", _folder.Path()),
      (_folder / "scenes/Lonely.json").string() + ": GateSwitch at /Holder/Switch: the scene has no Gate to open");
  EXPECT_EQ(ValidateSceneFile(_folder / "scenes/InPrefab.json", _folder.Path()), "");

  HeadlessRunner runner(Options());
  std::string error;
  EXPECT_TRUE(runner.LoadScene("Lonely", &error)) << error;
}

}  // namespace
}  // namespace tc
