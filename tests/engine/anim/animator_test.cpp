// Animator: layer weights read back as they were set, whatever the scene gave as a start.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {
namespace {

// A scene that lists no weights at all leaves the base layer at its default of 1; giving a
// higher layer its weight must not change that.
TEST(Animator, SettingAHigherLayerKeepsTheBaseLayerAtItsDefault) {
  AssetsFolder assets;
  assets.WriteScene("A", R"({"objects": [
    {"name": "Rig", "components": [{"type": "Animator", "_layerWeights": []}]}]})");
  RunnerOptions options;
  options.assetsFolder = assets.Path();
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("A", &error)) << error;
  auto* animator = runner.GetEngine().Find("/Rig")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);

  animator->SetLayerWeight(2, 0.5f);
  EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
  EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
  EXPECT_EQ(animator->GetLayerWeight(2), 0.5f);
}

}  // namespace
}  // namespace tc
