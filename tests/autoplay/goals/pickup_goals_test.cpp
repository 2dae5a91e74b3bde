// The bot's pickup goals: away from an arrow about to land on it, to a trap that would catch
// someone, and to boosters and upgrades not far off its way.
#include <gtest/gtest.h>

#include "autoplay/goals.h"
#include "engine/core/engine.h"
#include "game/flow/game_controller.h"
#include "game/world/booster.h"
#include "game/world/trap.h"
#include "game/world/upgrade_tool.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

class PickupGoalsTest : public PickupFixture {
 protected:
  template <class Source>
  std::optional<Goal> GoalOf() {
    Source source;
    return source.Next(GetEngine());
  }
};

TEST_F(PickupGoalsTest, AnArrowComingDownOnThePlayerSendsItSidewaysOutOfTheWay) {
  LoadLevel(nlohmann::json::array({PrefabAt("archer_post", "Post", Vec3(0, 0, 6))}));
  GameController::Instance->StartControl();
  EXPECT_FALSE(GoalOf<ArrowDodgeGoal>());
  StepSeconds(3.05);
  std::optional<Goal> goal = GoalOf<ArrowDodgeGoal>();
  ASSERT_TRUE(goal);
  // The arrow aims at the player's feet: any way out, here across the line of fire.
  EXPECT_NEAR(std::abs(goal->position.x), 4, 1e-3);
  EXPECT_NEAR(goal->position.z, 0, 1e-3);
}

TEST_F(PickupGoalsTest, ATrapIsWorthGoingToOnlyWhileItWouldCatchSomeone) {
  LoadLevel(nlohmann::json::array({PrefabAt("trap_frost", "Frost", Vec3(3, 0, 3)),
                                   PrefabAt("trap_rocket", "Rocket", Vec3(-3, 0, 3)), Rival("Rival", Vec3(30, 0, 30)),
                                   RoomMonster("Monster", Vec3(6, 0, 5))}));
  // The monster stands within the frost trap's reach; the rocket finds the far rival by itself.
  std::optional<Goal> goal = GoalOf<TrapGoal>();
  ASSERT_TRUE(goal);
  Object("/Frost/Collect").SetTag("Untagged");
  goal = GoalOf<TrapGoal>();
  ASSERT_TRUE(goal);
  EXPECT_NEAR(goal->position.x, -3, 1e-3);
  Object("/Rocket/Collect").SetTag("Untagged");
  EXPECT_FALSE(GoalOf<TrapGoal>());

  LoadLevel(nlohmann::json::array({PrefabAt("trap_frost", "Frost", Vec3(3, 0, 3)), Rival("Rival", Vec3(9, 0, 9))}));
  EXPECT_FALSE(GoalOf<TrapGoal>());
}

TEST_F(PickupGoalsTest, TheNearestBoosterOrUpgradeNotYetTakenAndNotFarAwayIsTheGoal) {
  LoadLevel(nlohmann::json::array({PrefabAt("booster", "Booster", Vec3(4, 0, 0)),
                                   PrefabAt("upgrade_tool", "Upgrade", Vec3(0, 0, 3)),
                                   PrefabAt("booster", "FarBooster", Vec3(0, 0, 40))}));
  std::optional<Goal> goal = GoalOf<PickupGoal>();
  ASSERT_TRUE(goal);
  EXPECT_NEAR(goal->position.z, 3, 1e-3);
  Touch(Get<UpgradeTool>("/Upgrade"), "/Player");
  goal = GoalOf<PickupGoal>();
  ASSERT_TRUE(goal);
  EXPECT_NEAR(goal->position.x, 4, 1e-3);
  Object("/Booster/Collect").SetTag("Untagged");
  EXPECT_FALSE(GoalOf<PickupGoal>());
}

}  // namespace
}  // namespace tc
