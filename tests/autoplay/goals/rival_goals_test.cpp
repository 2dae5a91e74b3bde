// The bot's rival goals: a weaker rival is worth a fight only for the key it carries; a trap that
// would kill the rival carrying the key the player needs, or that a rival will reach first, is
// let be.
#include <gtest/gtest.h>

#include "autoplay/goals.h"
#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/world/trap.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

class RivalGoalsTest : public PickupFixture {
 protected:
  void LoadWithRival(Vec3 at, int level) {
    LoadLevel(nlohmann::json::array({Rival("Rival", at, level), RivalDirector()}));
  }
  std::optional<Goal> WeakerRival() { return WeakerRivalGoal().Next(GetEngine()); }
  Node& GiveKey(const std::string& rival) { return HandKeyTo(rival); }
};

// A pushed rival is back on its way a moment later: chasing one without a key kept the bot
// fighting the same rival round the room while the others carried the keys off.
TEST_F(RivalGoalsTest, AWeakerRivalIsGoneForOnlyWhileItCarriesAKeyThePlayerNeeds) {
  LoadWithRival(Vec3(2, 0, 1), 1);
  EXPECT_FALSE(WeakerRival());
  Node& key = GiveKey("/Rival");
  std::optional<Goal> goal = WeakerRival();
  ASSERT_TRUE(goal);
  EXPECT_NEAR(goal->position.x, 2, 1e-3);
  Player::Instance->HasKey = true;
  EXPECT_FALSE(WeakerRival());
  // Handed in at a door, the key sits in its keyhole: no fight wins it back.
  Player::Instance->HasKey = false;
  key.SetParent(&GetEngine().CreateObject("Keyhole").GetNode(), true);
  EXPECT_FALSE(WeakerRival());
}

TEST_F(RivalGoalsTest, AStrongerRivalWithAKeyIsNoPreyButAThreat) {
  LoadWithRival(Vec3(2, 0, 1), 3);
  GiveKey("/Rival");
  EXPECT_FALSE(WeakerRival());
  std::optional<Goal> away = StrongerRivalAvoidance().Next(GetEngine());
  ASSERT_TRUE(away);
  EXPECT_LT(away->position.x, 0);
}

// The key goes with a rival that dies: a frost trap that would kill its carrier would leave the
// player shut in its room, unless it puts every rival out of the race at once.
TEST_F(RivalGoalsTest, AFrostTrapThatWouldKillTheKeyCarrierIsLetBeWhileTheRaceGoesOn) {
  // The trap nearer the player than the carrier, which stands in its blast.
  nlohmann::json frost = PrefabAt("trap_frost", "Frost", Vec3(1, 0, 1));
  LoadLevel(nlohmann::json::array({frost, Rival("Carrier", Vec3(3.5f, 0, 1), 1), Rival("Far", Vec3(30, 0, 30), 5)}));
  ASSERT_TRUE(TrapGoal().Next(GetEngine()));
  GiveKey("/Carrier");
  EXPECT_FALSE(TrapGoal().Next(GetEngine()));
  // A carrier strong enough to outlive the blast only loses levels, and the key stays in play.
  RivalAt("/Carrier").SetLevel(5);
  EXPECT_TRUE(TrapGoal().Next(GetEngine()));

  LoadLevel(nlohmann::json::array({frost, Rival("Carrier", Vec3(3.5f, 0, 1), 1)}));
  GiveKey("/Carrier");
  EXPECT_TRUE(TrapGoal().Next(GetEngine()));
}

// A rival nearer the trap sets it off first, against the player racing in to use it.
TEST_F(RivalGoalsTest, ATrapARivalWillReachFirstIsNoGoal) {
  nlohmann::json frost = PrefabAt("trap_frost", "Frost", Vec3(3, 0, 3));
  nlohmann::json monster = RoomMonster("Monster", Vec3(5, 0, 3));
  LoadLevel(nlohmann::json::array({frost, monster, Rival("Rival", Vec3(20, 0, 20), 5)}));
  EXPECT_TRUE(TrapGoal().Next(GetEngine()));
  LoadLevel(nlohmann::json::array({frost, monster, Rival("Rival", Vec3(3.5f, 0, 3.5f), 5)}));
  EXPECT_FALSE(TrapGoal().Next(GetEngine()));
}

}  // namespace
}  // namespace tc
