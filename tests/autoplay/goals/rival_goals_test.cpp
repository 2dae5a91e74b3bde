// The bot's rival goals: a weaker rival is worth a fight only for the key it carries.
#include <gtest/gtest.h>

#include "autoplay/goals.h"
#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

class RivalGoalsTest : public PickupFixture {
 protected:
  void LoadWithRival(Vec3 at, int level) {
    nlohmann::json director = {{"name", "Rivals"},
                               {"components", {{{"type", "RivalsStandIn"}, {"Enemies", {"/Rival"}}}}}};
    LoadLevel(nlohmann::json::array({Rival("Rival", at, level), director}));
  }
  std::optional<Goal> WeakerRival() { return WeakerRivalGoal().Next(GetEngine()); }
};

// A pushed rival is back on its way a moment later: chasing one without a key kept the bot
// fighting the same rival round the room while the others carried the keys off.
TEST_F(RivalGoalsTest, AWeakerRivalIsGoneForOnlyWhileItCarriesAKeyThePlayerNeeds) {
  LoadWithRival(Vec3(2, 0, 1), 1);
  EXPECT_FALSE(WeakerRival());
  RivalAt("/Rival").HasKey = true;
  std::optional<Goal> goal = WeakerRival();
  ASSERT_TRUE(goal);
  EXPECT_NEAR(goal->position.x, 2, 1e-3);
  Player::Instance->HasKey = true;
  EXPECT_FALSE(WeakerRival());
}

TEST_F(RivalGoalsTest, AStrongerRivalWithAKeyIsNoPreyButAThreat) {
  LoadWithRival(Vec3(2, 0, 1), 3);
  RivalAt("/Rival").HasKey = true;
  EXPECT_FALSE(WeakerRival());
  std::optional<Goal> away = StrongerRivalAvoidance().Next(GetEngine());
  ASSERT_TRUE(away);
  EXPECT_LT(away->position.x, 0);
}

}  // namespace
}  // namespace tc
