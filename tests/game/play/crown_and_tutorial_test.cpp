// Across the player, the finish stand, the tutorial arrows, the level controller and the HUD:
// the crown is taken once and wins the level; the pointers lead the player on.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/camera/camera_control.h"
#include "game/flow/game_controller.h"
#include "game/world/finish_stand.h"
#include "tests/game/play/play_fixture.h"

namespace tc {

namespace {

// Plays short scenarios on a launched level to check who may take the crown and who moves the
// tutorial pointers on. SetUp adds this stand, rival and two arrows to the fixture's level, swaps
// in a tutorial GameController, launches and starts control. The tests then teleport bodies onto
// triggers, step frames, and read back nodes, animator flags, camera state, journal and trace. The
// level's state is shared through the Instance pointers of Player, CameraControl and
// GameController, so they are used only after the launch.
const nlohmann::json kStandAndRival = nlohmann::json::parse(R"([
  {"name": "Stand", "position": [0, 0, 5], "components": [
    {"type": "Animator"},
    {"type": "FinishStand", "_animator": "/Stand", "_fx": "/Stand/Fx", "_crownModel": "/Stand/Crown"}],
   "children": [
    {"name": "Fx"},
    {"name": "Crown", "children": [
      {"name": "Collider", "tag": "Crown", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]}]},
  {"name": "Rival", "tag": "Enemy", "position": [-20, 0, 0], "components": [
    {"type": "Rigidbody", "_isKinematic": true, "_useGravity": false},
    {"type": "SphereCollider", "_isTrigger": true},
    {"type": "Enemy"}]},
  {"name": "Arrow1", "active": false, "position": [10, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "TutorialArrow"}]},
  {"name": "Arrow2", "active": false, "position": [20, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "TutorialArrow"}]}
])");

// Both arrows are inactive in the scene data, so an arrow found active after SetUp was switched on
// by the running game.
class CrownAndTutorial : public PlayFixture {
 protected:
  void SetUp() override {
    nlohmann::json extra = kStandAndRival;
    extra.push_back(
        {{"name", "Tutorial"},
         {"components",
          {{{"type", "GameController"}, {"IsTutorial", true}, {"_tutorialArrows", {"/Arrow1", "/Arrow2"}}}}}});
    // The erase below goes by position: it relies on LevelObjects listing its GameController
    // first, and must come before anything is put in front of it.
    nlohmann::json objects = LevelObjects();
    // The tutorial's level controller takes the place of the plain one.
    objects.erase(objects.begin());
    for (const auto& object : extra) objects.push_back(object);
    LaunchWith(objects);
    GameController::Instance->StartControl();
  }
  FinishStand& Stand() { return Get<FinishStand>("/Stand"); }
  // Sets the position outright, with no walk between, then runs three frames so that the touch is
  // noticed. At z = 4.5 the player's 0.5 sphere reaches the centre of the stand at z = 5.
  void MovePlayerTo(Vec3 position) {
    Object("/Player").GetNode().SetPosition(position);
    Step(3);
  }
};

TEST_F(CrownAndTutorial, ThePlayerTakesTheCrownAndWins) {
  // Fetched before the take: afterwards the crown hangs under the player, and its old path no
  // longer leads to it.
  Node& crown = Object("/Stand/Crown").GetNode();
  MovePlayerTo(Vec3(0, 0, 4.5f));
  EXPECT_FALSE(Stand().CrownIsFree());
  EXPECT_FALSE(Object("/Stand/Fx").ActiveSelf());
  EXPECT_FALSE(Get<Animator>("/Stand").Enabled());
  EXPECT_EQ(crown.Parent(), &Object("/Player/Model/CrownPoint").GetNode());
  EXPECT_TRUE(Get<Animator>("/Player").GetBool("Finish"));
  EXPECT_EQ(CameraControl::Instance->CameraState(), CameraStates::Finish);
  EXPECT_FALSE(GameController::Instance->IsGame);
  EXPECT_EQ(JournalCount("publisher", "levelFinished"), 1);
  StepSeconds(1.05);
  ExpectNear(crown.LocalPosition(), Vec3(0));
  ExpectNear(crown.LocalScale(), Vec3(1.5f));
  EXPECT_NEAR(Object("/Player").GetNode().EulerAngles().y, 180, 0.01);
  EXPECT_TRUE(Object("/HUD/Win").ActiveSelf());
  // The level badge has shrunk away from over the crown.
  ExpectNear(Object("/Badge/Number").GetNode().LocalScale(), Vec3(0));
  // Touching the empty stand again changes nothing.
  EXPECT_EQ(Stand().GetCrown(), nullptr);
  // Steps off the stand first, so that coming back is a new touch and not the old one going on.
  MovePlayerTo(Vec3(0, 0, 0));
  MovePlayerTo(Vec3(0, 0, 4.5f));
  EXPECT_EQ(JournalCount("publisher", "levelFinished"), 1);
}

TEST_F(CrownAndTutorial, ACrownTakenByARivalIsNotTheWinnersAnyMore) {
  Node& crown = Object("/Stand/Crown").GetNode();
  // Hands the crown's tagged collider straight to the rival's handler, so the rival can stay at x
  // = -20 and no physics is involved.
  Get<Enemy>("/Rival").OnTriggerEnter(*Object("/Stand/Crown/Collider").GetComponent<Collider>());
  EXPECT_FALSE(Stand().CrownIsFree());
  EXPECT_NE(crown.Parent(), &Object("/Stand").GetNode());
  EXPECT_EQ(LastTraced("crown")["who"], "Rival");
  MovePlayerTo(Vec3(0, 0, 4.5f));
  EXPECT_FALSE(Get<Animator>("/Player").GetBool("Finish"));
  EXPECT_EQ(Traced("crown").size(), 1u);
  EXPECT_NE(CameraControl::Instance->CameraState(), CameraStates::Finish);
  // 72 frames, longer than the 63 after which the winning test finds the Win screen up.
  StepSeconds(1.2);
  EXPECT_FALSE(Object("/HUD/Win").ActiveSelf());
}

TEST_F(CrownAndTutorial, APushedPlayerCarriedOntoTheCrownLeavesItAndLoses) {
  // Pushed from behind, the knock-back slides the player into the crown within its last half second.
  MovePlayerTo(Vec3(0, 0, 2.5f));
  Player::Instance->GetPushed(Vec3(0, 0, 0));
  // 27 frames: late enough to have slid to the crown, early enough that the player is still alive.
  StepSeconds(0.45);
  ASSERT_TRUE(Player::Instance->IsAlive);
  // Without this a push that fell short would leave the crown free too, and the checks below would
  // pass for the wrong reason.
  ASSERT_GT(Object("/Player").GetNode().Position().z, 4.0f);
  EXPECT_TRUE(Stand().CrownIsFree());
  EXPECT_FALSE(Get<Animator>("/Player").GetBool("Finish"));
  EXPECT_NE(CameraControl::Instance->CameraState(), CameraStates::Finish);
  StepSeconds(1.2);
  EXPECT_FALSE(Player::Instance->IsAlive);
  EXPECT_TRUE(Object("/HUD/Lose").ActiveSelf());
  EXPECT_FALSE(Object("/HUD/Win").ActiveSelf());
  // Dead now, touching the crown again takes nothing either.
  MovePlayerTo(Vec3(0, 0, 0));
  MovePlayerTo(Vec3(0, 0, 4.5f));
  EXPECT_TRUE(Stand().CrownIsFree());
}

TEST_F(CrownAndTutorial, ThePlayerReachingAPointerShowsTheNextOneARivalDoesNot) {
  ASSERT_TRUE(Object("/Arrow1").ActiveSelf());
  ASSERT_FALSE(Object("/Arrow2").ActiveSelf());
  // The rival stands exactly on the first arrow, closer than the player will, so distance cannot
  // be why the arrow stays.
  Object("/Rival").GetNode().SetPosition(Vec3(10, 0, 0));
  Step(3);
  EXPECT_TRUE(Object("/Arrow1").ActiveSelf());
  MovePlayerTo(Vec3(10, 0, 0.5f));
  EXPECT_FALSE(Object("/Arrow1").ActiveSelf());
  EXPECT_TRUE(Object("/Arrow2").ActiveSelf());
  MovePlayerTo(Vec3(20, 0, 0.5f));
  EXPECT_FALSE(Object("/Arrow2").ActiveSelf());
}

}  // namespace
}  // namespace tc
