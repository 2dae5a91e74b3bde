// The wardrobe and the digger's looks in a real level: only owned looks are offered, the one chosen
// is stored and worn from the next level on, and a store naming a look not owned falls back.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/renderer.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/digger_skin.h"
#include "game/core/stored_keys.h"
#include "game/flow/run_start.h"
#include "game/ui/wardrobe.h"

namespace tc {
namespace {

class WardrobeTest : public testing::Test {
 protected:
  void Load() {
    std::string error;
    ASSERT_TRUE(StartRun(runner.GetEngine(), "KeyLesson", &error)) << error;
    runner.Step(2);
    ASSERT_TRUE(DiggerSkin::Instance);
  }
  KeyValueStore& Store() { return runner.GetEngine().Store(); }
  Wardrobe& TheWardrobe() { return *runner.GetEngine().FindFirst<Wardrobe>(); }
  std::string BodyMaterial() {
    GameObject* torso = runner.GetEngine().Find("/Player/Model/Body/Torso");
    return torso ? torso->GetComponent<Renderer>()->GetSharedMaterial()->Name() : "";
  }
  HeadlessRunner runner;
};

TEST_F(WardrobeTest, OffersOnlyOwnedLooksAndTheChosenOneIsWornFromTheNextLevel) {
  // The Viking (the second skin of the win screen) is owned; the Top Hat is not.
  Store().SetInt(stored_keys::FinishSkinOpened(1), 1);
  Load();
  EXPECT_EQ(DiggerSkin::Instance->Look(), DiggerSkin::kClassicLook);
  EXPECT_EQ(BodyMaterial(), "Player");

  TheWardrobe().Open();
  EXPECT_TRUE(TheWardrobe().IsOpen());
  TheWardrobe().NextLook();
  EXPECT_EQ(TheWardrobe().ShownLook(), DiggerSkin::LookOfFinishSkin(1)) << "the Top Hat is skipped: not owned";
  EXPECT_EQ(BodyMaterial(), "SkinSilver") << "the digger shows the look it browses";
  TheWardrobe().NextLook();
  EXPECT_EQ(TheWardrobe().ShownLook(), DiggerSkin::kClassicLook) << "round the list";
  TheWardrobe().PreviousLook();
  TheWardrobe().WearShownLook();
  EXPECT_EQ(Store().GetInt(stored_keys::kBatSkin), stored_keys::FinishSkinBatIndex(1));
  TheWardrobe().Close();
  EXPECT_FALSE(TheWardrobe().IsOpen());

  Load();
  EXPECT_EQ(DiggerSkin::Instance->Look(), DiggerSkin::LookOfFinishSkin(1));
  EXPECT_EQ(BodyMaterial(), "SkinSilver");
  GameObject* horns = runner.GetEngine().Find("/Player/Model/Body/Hats/Viking");
  ASSERT_NE(horns, nullptr);
  EXPECT_TRUE(horns->ActiveInHierarchy());
  EXPECT_FALSE(runner.GetEngine().Find("/Player/Model/Body/Hats/Classic")->ActiveInHierarchy());
}

TEST_F(WardrobeTest, AStoredLookThatIsNotOwnedIsNotWorn) {
  Store().SetInt(stored_keys::kBatSkin, stored_keys::FinishSkinBatIndex(2));
  Load();
  EXPECT_EQ(DiggerSkin::Instance->Look(), DiggerSkin::kClassicLook);
  EXPECT_EQ(BodyMaterial(), "Player");
}

}  // namespace
}  // namespace tc
