// Tool upgrades: the model of the level's ground kind, taken once by the first player or rival
// to touch it, and the taker's tool growing with it.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/world/upgrade_tool.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

// Loads a level of a chosen ground kind with one upgrade, a rival and a monster beside it, then
// checks which model shows, who may take the upgrade and how the taker's tool changes. Touches are
// delivered by hand, so their order is the test's own, and whatever takes time is read after
// stepping. The order of this list matters: the tests compare its index with the ground kind, 0
// for sand up to 3 for stone.
const char* const kModels[] = {"/Upgrade/Model/SandTool", "/Upgrade/Model/GrassTool", "/Upgrade/Model/DirtTool",
                               "/Upgrade/Model/StoneTool"};

class UpgradeToolTest : public PickupFixture {
 protected:
  // Rewrites the scene on each call, so one test can go through several ground kinds. The kind is
  // set by position, in the first component of the second object of LevelObjects, so reordering
  // those objects breaks it.
  void LoadWorld(const std::string& ground, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::json objects = LevelObjects();
    objects[1]["components"][0]["Type"] = ground;
    for (const auto& object : {PrefabAt("upgrade_tool", "Upgrade", Vec3(10, 0, 0), "UpgradeTool", std::move(fields)),
                               Rival("Rival", Vec3(12, 0, 0)), RoomMonster("Monster", Vec3(9, 0, 0))}) {
      objects.push_back(object);
    }
    WriteScene("Level", objects);
    Load("Level");
    Step();
  }
  UpgradeTool& Upgrade() { return Get<UpgradeTool>("/Upgrade"); }
  Vec3 PlayerToolScale() { return Object("/Player/Model/Tool").GetNode().LocalScale(); }
};

TEST_F(UpgradeToolTest, ShowsOnlyTheModelOfTheLevelsGroundKind) {
  LoadWorld("Stone");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Active(kModels[i]), i == 3) << kModels[i];
  LoadWorld("Grass");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Active(kModels[i]), i == 1) << kModels[i];
  // Three models and a stone level: none matches, none shows.
  LoadWorld("Stone", {{"_toolsModels", {"Model/SandTool", "Model/GrassTool", "Model/DirtTool"}}});
  // Stone would be index 3, past the end of a list of three, and the upgrade must cope with that
  // by showing nothing.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Active(kModels[i])) << kModels[i];
}

TEST_F(UpgradeToolTest, TheFirstCharacterToTouchItTakesItAndNoOneElse) {
  LoadWorld("Sand");
  Touch(Upgrade(), "/Monster");
  EXPECT_TRUE(Upgrade().IsAlive);
  // Two contacts in one frame: only the first handled one counts.
  Touch(Upgrade(), "/Rival");
  Touch(Upgrade(), "/Player");
  EXPECT_EQ(RivalAt("/Rival").ToolLevel(), 1);
  EXPECT_EQ(GetPlayer().ToolLevel(), 0);
  EXPECT_EQ(LastTraced("upgrade")["who"], "Rival");
  EXPECT_EQ(LastTraced("upgrade")["toolLevel"], 1);
  EXPECT_FALSE(Upgrade().IsAlive);
  EXPECT_FALSE(Object("/Upgrade").GetComponent<Collider>()->Enabled());
  EXPECT_FALSE(Active("/Upgrade/IdleFx"));
  StepSeconds(0.35);
  // The model has moved from the upgrade at x 10 to 1 above the rival at (12, 0, 0).
  ExpectNear(Object("/Upgrade/Model").GetNode().Position(), Vec3(12, 1, 0));
  StepSeconds(0.7);
  // About 1.05 s after the touch the whole object is switched off, not just its parts.
  EXPECT_FALSE(Object("/Upgrade").ActiveSelf());
}

TEST_F(UpgradeToolTest, ThePlayersToolGrowsATenthPerUpgradeEvenWhileHidden) {
  LoadWorld("Sand");
  ExpectNear(PlayerToolScale(), Vec3(0));
  Touch(Upgrade(), "/Player");
  EXPECT_EQ(GetPlayer().ToolLevel(), 1);
  StepSeconds(0.35);
  ExpectNear(PlayerToolScale(), Vec3(0.1f));
  // The upgrade can be taken only once, so the second level is set directly: level 2 gives a scale
  // of 0.2.
  GetPlayer().SetToolLevel(GetPlayer().ToolLevel() + 1);
  StepSeconds(0.35);
  ExpectNear(PlayerToolScale(), Vec3(0.2f));
}

}  // namespace
}  // namespace tc
