// Boosters: uncovered by the player or a rival only, taken in either state, adding their levels
// to the taker, and flying to where the taker stood.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/world/booster.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

// The fixture's rival starts at x = 12 and its monster at x = 9, so the flight test expects the
// model to end at x = 12 rather than here.
constexpr Vec3 kBoosterAt{10, 0, 0};

class BoosterTest : public PickupFixture {
 protected:
  // Sets the booster's worth through its serialized `_health` field; the rival starts at level 7,
  // which the expected sums build on.
  void LoadWorld(int health) {
    LoadLevel(nlohmann::json::array({PrefabAt("booster", "Booster", kBoosterAt, "Booster", {{"_health", health}}),
                                     Rival("Rival", Vec3(12, 0, 0), 7), RoomMonster("Monster", Vec3(9, 0, 0))}));
  }
  // Looked up by path at each call, so a test that loads the world twice gets the booster of the
  // current level.
  Booster& TheBooster() { return Get<Booster>("/Booster"); }
};

TEST_F(BoosterTest, TakingAddsItsHealthToThePlayersOrTheRivalsLevel) {
  LoadWorld(5);
  GetPlayer().SetLevel(3);
  TheBooster().UsingBy(GetPlayer());
  EXPECT_EQ(GetPlayer().Level(), 8);

  // A fresh level gives an untaken booster and a rival back at 7, so the sum is 7 + 5 = 12.
  LoadWorld(5);
  TheBooster().UsingBy(RivalAt("/Rival"));
  EXPECT_EQ(RivalAt("/Rival").Level(), 12);
  nlohmann::json traced = LastTraced("booster");
  EXPECT_EQ(traced["who"], "Rival");
  EXPECT_EQ(traced["amount"], 5);
  EXPECT_EQ(traced["level"], 12);
}

TEST_F(BoosterTest, TheModelFliesToWhereTheTakerStoodPopsAwayAndTheBoosterGoesASecondLater) {
  LoadWorld(2);
  Node& rival = Object("/Rival").GetNode();
  TheBooster().UsingBy(RivalAt("/Rival"));
  // A taker that runs on does not drag it along.
  rival.SetPosition(Vec3(30, 0, 0));
  StepSeconds(0.35);
  // One unit above the rival's old place at (12, 0, 0), not near x = 30: the target is fixed at
  // the taking.
  ExpectNear(Object("/Booster/Model").GetNode().Position(), Vec3(12, 1, 0));
  ExpectNear(Object("/Booster/Model").GetNode().LocalScale(), Vec3(0));
  EXPECT_TRUE(Object("/Booster").ActiveSelf());
  // 0.35 + 0.7 = 1.05 seconds since the taking, just past the second after which the object
  // switches off.
  StepSeconds(0.7);
  EXPECT_FALSE(Object("/Booster").ActiveSelf());
}

TEST_F(BoosterTest, OnlyThePlayerOrARivalUncoversItAndOnlyOnce) {
  LoadWorld(2);
  Touch(TheBooster(), "/Monster");
  // IsAlive here means still buried: uncovering clears it, while taking alone leaves it set.
  EXPECT_TRUE(TheBooster().IsAlive);
  EXPECT_TRUE(Active("/Booster/Hider"));
  EXPECT_FALSE(Active("/Booster/IdleFx"));

  Touch(TheBooster(), "/Rival");
  EXPECT_FALSE(TheBooster().IsAlive);
  EXPECT_FALSE(Active("/Booster/Hider"));
  EXPECT_TRUE(Active("/Booster/IdleFx"));
  EXPECT_TRUE(Active("/Booster/Clipper"));
  EXPECT_FALSE(Object("/Booster").GetComponent<Collider>()->Enabled());
  StepSeconds(0.25);
  EXPECT_FALSE(Active("/Booster/Clipper"));
  // The clipper has already switched off by itself, so finding it active again would mean a second
  // cut.
  Touch(TheBooster(), "/Player");
  EXPECT_FALSE(Active("/Booster/Clipper"));
  // Uncovering gives nothing: the collect collider does.
  EXPECT_EQ(RivalAt("/Rival").Level(), 7);
}

TEST_F(BoosterTest, ABuriedBoosterCanBeTakenWithoutUncoveringIt) {
  LoadWorld(2);
  GetPlayer().SetLevel(1);
  // Calls the taking directly with no touch before it, so the level goes from 1 to 3 while the
  // cover stays unopened.
  TheBooster().UsingBy(GetPlayer());
  EXPECT_EQ(GetPlayer().Level(), 3);
  EXPECT_TRUE(TheBooster().IsAlive);
}

}  // namespace
}  // namespace tc
