// Archer posts and their arrows: the arrow's arc and pitch, and the post's choice of target, its
// period and range, its room and line of sight, the level an arrow costs whoever it lands by, and
// a death it causes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/world/archer_post.h"
#include "game/world/flying_arrow.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

// The signed difference of two angles in degrees, in [-180, 180).
float AngleDelta(float from, float to) { return std::remainder(to - from, 360.0f); }

class ArcherPostTest : public PickupFixture {
 protected:
  void LoadPost(Vec3 at, nlohmann::json fields = nlohmann::json::object(),
                nlohmann::json extra = nlohmann::json::array()) {
    nlohmann::json world =
        nlohmann::json::array({PrefabAt("archer_post", "Post", at, "ArcherPost", std::move(fields))});
    for (auto& object : extra) world.push_back(object);
    LoadLevel(world);
    GetPlayer().SetLevel(5);
    GameController::Instance->StartControl();
  }
  FlyingArrow& Arrow() { return Get<FlyingArrow>("/Post/Arrow"); }
};

TEST_F(ArcherPostTest, AnArrowPitchesThroughFifteenDegreesASecondCentredOnItsStartPitchAndGoesOutOnLanding) {
  LoadLevel(
      nlohmann::json::array({{{"name", "Arrow"}, {"position", {0, 2, 20}}, {"components", {{{"type", "FlyingArrow"}}}}},
                             {{"name", "Target"}, {"position", {0, 0, 26}}}}));
  FlyingArrow& arrow = Get<FlyingArrow>("/Arrow");
  arrow.SetTargetPoint(&Object("/Target").GetNode());
  arrow.StartFlyToTarget(2);
  EXPECT_FLOAT_EQ(arrow.Damage(), 2);
  EXPECT_NEAR(arrow.FlyHeight(), 3, 0.2 + 1e-6);
  float startPitch = arrow.StartRotation().x;
  Step();
  EXPECT_NEAR(AngleDelta(startPitch, Object("/Arrow").GetNode().EulerAngles().x), -4.5f, 0.3f);
  Step(34);
  EXPECT_TRUE(arrow.IsFlying());
  EXPECT_NEAR(AngleDelta(startPitch, Object("/Arrow").GetNode().EulerAngles().x), 4.5f, 0.3f);
  EXPECT_TRUE(StepUntil([&] { return !arrow.IsFlying(); }, 3));
  EXPECT_FALSE(Object("/Arrow").ActiveSelf());
  // It comes down 1.5 above the target point.
  ExpectNear(Object("/Arrow").GetNode().Position(), Vec3(0, 1.5f, 26), 0.2f);
}

TEST_F(ArcherPostTest, APostShootsEveryPeriodAtACharacterInRangeAndTheArrowCostsALevel) {
  LoadPost(Vec3(0, 0, 6));
  StepSeconds(2.9);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(Arrow().IsFlying());
  StepSeconds(0.7);
  EXPECT_FALSE(Arrow().IsFlying());
  EXPECT_EQ(GetPlayer().Level(), 4);
  nlohmann::json traced = LastTraced("arrow");
  EXPECT_EQ(traced["hit"], nlohmann::json({"Player"}));
  EXPECT_NEAR(traced["landing"][2].get<double>(), 0, 0.2);
  StepSeconds(3);
  EXPECT_EQ(GetPlayer().Level(), 3);
}

TEST_F(ArcherPostTest, AnArrowThatKillsIsNamedAsTheCauseAndTheEndOfTheLevel) {
  LoadPost(Vec3(0, 0, 6));
  GetPlayer().SetLevel(1);
  StepSeconds(3.8);
  EXPECT_FALSE(GetPlayer().IsAlive);
  EXPECT_EQ(LastTraced("death")["cause"], "arrow");
  EXPECT_EQ(GameController::Instance->EndReason(), "shot by an archer");
}

TEST_F(ArcherPostTest, APlayerOutOfRangeIsLeftAloneAndOneWhoMovesOffDodgesTheArrow) {
  LoadPost(Vec3(0, 0, 8.5f));
  StepSeconds(4);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf());

  LoadPost(Vec3(0, 0, 6));
  StepSeconds(3.05);
  ASSERT_TRUE(Arrow().IsFlying());
  Object("/Player").GetNode().SetPosition(Vec3(2.5f, 0, 0));
  StepSeconds(0.7);
  EXPECT_FALSE(Arrow().IsFlying());
  EXPECT_EQ(GetPlayer().Level(), 5);
  EXPECT_EQ(LastTraced("arrow")["hit"], nlohmann::json::array());
}

TEST_F(ArcherPostTest, APostHoldsItsFireOnceTheLevelIsDecided) {
  LoadPost(Vec3(0, 0, 6));
  GameController::Instance->Finish();
  // A tap on the win screen touches the HUD as well: play does not start again for the post.
  GameController::Instance->StartControl();
  StepSeconds(3.5);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf());
  EXPECT_EQ(GetPlayer().Level(), 5);
}

TEST_F(ArcherPostTest, ThePostAimsAtTheNearestCharacterWithinItsRangeAndPeriodFromTheScene) {
  LoadPost(Vec3(0, 0, 9), {{"_range", 10}, {"_period", 1}}, {Rival("Rival", Vec3(3, 0, 9), 4), RivalDirector()});
  StepSeconds(1.8);
  EXPECT_EQ(RivalAt("/Rival").Level(), 3);
  EXPECT_EQ(GetPlayer().Level(), 5);
}

// A solid block standing on the ground between the post and the player.
nlohmann::json WallBetween() {
  return {{"name", "Wall"},
          {"position", {0, 1, 3}},
          {"scale", {6, 3, 0.5}},
          {"components", {{{"type", "BoxCollider"}, {"_size", {1, 1, 1}}}}}};
}

// Walls, and doors while they are shut, hide the player from a post beyond them; a post of another
// room leaves the player alone however clear the line.
TEST_F(ArcherPostTest, APostShootsOnlyAtACharacterOfItsOwnRoomWithAClearLine) {
  LoadPost(Vec3(0, 0, 6), nlohmann::json::object(), {WallBetween()});
  StepSeconds(3.5);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf()) << "shot through a wall";

  LoadPost(Vec3(0, 0, 6), nlohmann::json::object(), {PrefabAt("door", "Door", Vec3(0, 0, 3))});
  StepSeconds(3.5);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf()) << "shot through a closed door";
  // Opened: its leaf sinks into the floor and the doorway is clear. The post's period starts when
  // it sees the player, so one who comes into view has that long before the first arrow.
  Object("/Door/Span/Leaf").GetNode().SetLocalPosition(Vec3(0, -5, 0));
  EXPECT_FALSE(StepUntil([&] { return Object("/Post/Arrow").ActiveSelf(); }, 168))
      << "shot the moment the player came into view";
  StepSeconds(0.3);
  EXPECT_TRUE(Arrow().IsFlying()) << "held its fire at an open doorway";

  LoadPost(Vec3(0, 0, 6), {{"_roomNumber", 2}});
  StepSeconds(3.5);
  EXPECT_FALSE(Object("/Post/Arrow").ActiveSelf()) << "shot into the room before its own";
  GetPlayer().EnterRoom(2);
  EXPECT_FALSE(StepUntil([&] { return Object("/Post/Arrow").ActiveSelf(); }, 168));
  StepSeconds(0.3);
  EXPECT_TRUE(Arrow().IsFlying());
}

}  // namespace
}  // namespace tc
