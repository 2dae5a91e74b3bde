// The rival director: room points, the nearest key and tool upgrade, the attack choice, and the race's end as the
// rivals drop out one by one.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"
#include "game/world/key_door.h"
#include "game/world/upgrade_tool.h"
#include "tests/game/actors/rival_fixture.h"

namespace tc {
namespace {

class EnemyControllerTest : public RivalFixture {
 protected:
  // Three rivals in a row, two keys the same distance from the first, and room 1's points.
  void StartLevel(bool enemiesMoving = true) {
    nlohmann::json level = LevelObjects();
    level[0]["components"][0]["EnemiesIsMoving"] = enemiesMoving;
    nlohmann::json extra = NavigationFloor();
    extra.push_back(RivalObject({"R1", Vec3(0, 0, 10), 2}));
    extra.push_back(RivalObject({"R2", Vec3(3, 0, 10), 1}));
    extra.push_back(RivalObject({"R3", Vec3(6, 0, 10), 3}));
    extra.push_back(KeyObject("KeyA", Vec3(-5, 0, 10)));
    extra.push_back(KeyObject("KeyB", Vec3(5, 0, 10)));
    extra.push_back({{"name", "ToolA"}, {"position", {-5, 0, 30}}, {"components", {{{"type", "UpgradeTool"}}}}});
    extra.push_back({{"name", "ToolB"}, {"position", {5, 0, 30}}, {"components", {{{"type", "UpgradeTool"}}}}});
    extra.push_back(Points("Wander", {Vec3(10, 0, 20), Vec3(-10, 0, 20)}));
    extra.push_back({{"name", "Rivals"},
                     {"components", {{{"type", "EnemyController"}, {"FirstRoomTargets", PointPaths("Wander", 2)}}}}});
    for (const auto& object : extra) level.push_back(object);
    WriteScene("Level", level);
    Load("Level");
    Step(2);
  }
  float ProgressFill() { return Get<UiImage>("/HUD/Progress/Filler").FillAmount(); }
  std::string ProgressLabel() { return Get<UiText>("/HUD/Progress/Label").Text(); }
};

TEST_F(EnemyControllerTest, RoomPointsExistOnlyForRoomsOneToFour) {
  StartLevel();
  for (int room : {0, 5, -1}) EXPECT_EQ(Director().GetTargetPoint(room), nullptr) << room;
  for (int i = 0; i < 10; ++i) {
    Node* point = Director().GetTargetPoint(1);
    EXPECT_TRUE(point == &Object("/Wander/P0").GetNode() || point == &Object("/Wander/P1").GetNode());
  }
  // Room 2 has no points in this level.
  EXPECT_EQ(Director().GetTargetPoint(2), nullptr);
  EXPECT_EQ(Director().GetDoorPoint(1), nullptr);
}

TEST_F(EnemyControllerTest, TheNearestKeyWinsAndATieGoesToTheEarlierOne) {
  StartLevel();
  EXPECT_EQ(Director().GetKeyTarget(Vec3(0, 0, 10)), &Get<Key>("/KeyA"));
  EXPECT_EQ(Director().GetKeyTarget(Vec3(4, 0, 10)), &Get<Key>("/KeyB"));
  // Tool upgrades are searched the same way.
  EXPECT_EQ(Director().GetToolTarget(Vec3(0, 0, 30)), &Get<UpgradeTool>("/ToolA"));
  EXPECT_EQ(Director().GetToolTarget(Vec3(4, 0, 30)), &Get<UpgradeTool>("/ToolB"));
}

TEST_F(EnemyControllerTest, TheFirstRivalNeverFindsAnAttackTarget) {
  StartLevel();
  // R1 (level 2) has the weaker R2 three units away, yet slot 0 is itself and distance 0 is never beaten.
  EXPECT_EQ(Director().GetAttackTarget(Rival("R1")), nullptr);
  // R3 (level 3) goes for the nearer weaker rival when the player is farther off.
  EXPECT_EQ(Director().GetAttackTarget(Rival("R3")), &Rival("R2"));
  EXPECT_FALSE(Director().CheckEnemyIsMaximum(Rival("R1")));
  EXPECT_TRUE(Director().CheckEnemyIsMaximum(Rival("R3")));
  EXPECT_TRUE(Director().CheckEnemyIsMinimum(Rival("R2")));
}

TEST_F(EnemyControllerTest, EachDeathFillsTheBarByOneThirdCountsItOnTheLabelAndTheLastWinsTheLevel) {
  StartLevel();
  EXPECT_EQ(ProgressLabel(), "RIVALS KNOCKED OUT 0/3");
  GameController::Instance->StartControl();
  // With a key in hand the player is never shut in, whoever drops out.
  GetPlayer().OnTriggerEnter(*Object("/KeyA/Collect").GetComponent<Collider>());
  const char* names[] = {"R2", "R1", "R3"};
  const float fills[] = {1.0f / 3, 2.0f / 3, 1};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_FALSE(GameController::Instance->IsDecided());
    Rival(names[i]).GetDamage(TrapTypes::Frost, 10, Vec3(0));
    StepSeconds(0.4);
    EXPECT_NEAR(ProgressFill(), fills[i], 1e-3);
    EXPECT_EQ(ProgressLabel(), "RIVALS KNOCKED OUT " + std::to_string(i + 1) + "/3");
    EXPECT_EQ(Director().Enemies.size(), static_cast<size_t>(2 - i));
  }
  EXPECT_TRUE(GameController::Instance->IsDecided());
  EXPECT_EQ(GameController::Instance->EndReason(), "every rival eliminated");
}

TEST_F(EnemyControllerTest, StandingRivalsStillRunForAKeyWhenThePlayerMovesOn) {
  StartLevel(false);
  GameController::Instance->StartControl();
  Step();
  EXPECT_EQ(Rival("R1").CurrentNavigationTarget(), nullptr);
  Director().PlayerMoveToNextRoom();
  EXPECT_EQ(Rival("R1").CurrentNavigationTarget(), &Object("/KeyA").GetNode());
  EXPECT_EQ(Rival("R3").CurrentNavigationTarget(), &Object("/KeyB").GetNode());
}

}  // namespace
}  // namespace tc
