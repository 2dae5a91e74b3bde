// The HUD: joystick maths, the first release, blocking, the curtain, the bar and the delayed
// result screens.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"
#include "game/ui/game_ui.h"
#include "game/ui/win_panel.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

class GameUITest : public PlayFixture {
 protected:
  void SetUp() override { LoadLevel(LevelObjects()); }

  void LoadLevel(nlohmann::json objects) {
    for (auto& object : objects) {
      if (object["name"] != "Player") continue;
      // A player that stays where it is, so its steering point shows each command it is sent.
      for (auto& component : object["components"]) {
        if (component["type"] == "Player") component["_movementSpeed"] = 0;
      }
    }
    WriteScene("Level", objects);
    Load("Level");
    // One physics step a frame, so every frame's pointer is seen.
    GetEngine().SetFixedDeltaTime(1.0f / 60.0f);
    Step();
  }

  GameUI& Hud() { return *GameUI::Instance; }
  // The last command that reached the player (x right, y up the screen): the player steers
  // towards a point that far from where it stands; zero before the first.
  Vec3 LastCommand() {
    Vec3 offset = Object("/PlayerPointer").GetNode().Position() - GetPlayer().GetNode().Position();
    return Vec3(offset.x, offset.z, 0);
  }
  Vec3 Knob() { return Object("/HUD/Joystick/Knob").GetNode().LocalPosition(); }

  // A finger down at `start`, seen by the touch area, then moved by `offset`.
  void Drag(Vec2 start, Vec2 offset) {
    GetEngine().GetInput().PressAt(start);
    Step();
    Hud().StartMovePlayer();
    GetEngine().GetInput().MoveTo(start + offset);
    Step();
  }
};

struct JoystickCase {
  const char* name;
  Vec2 offset;
  Vec3 knob;
  bool commandSent;
  Vec3 command;
};

class JoystickMaths : public GameUITest, public testing::WithParamInterface<JoystickCase> {};

TEST_P(JoystickMaths, KnobAndCommandFollowTheFingerFromWhereItWentDown) {
  const JoystickCase& c = GetParam();
  Drag(Vec2(500, 900), c.offset);
  ExpectNear(Knob(), c.knob, 0.01f);
  ExpectNear(LastCommand(), c.commandSent ? c.command : Vec3(0), 1e-4f);
}

// The command is the displacement in fifths of the 1080-pixel screen width: 216 pixels a unit.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickMaths,
    testing::Values(JoystickCase{"OnePixel", {1, 0}, {0, 0, 0}, false, {}},
                    JoystickCase{"TwoPixels", {2, 0}, {0, 0, 0}, true, {2.0f / 216, 0, 0}},
                    JoystickCase{"NineHundredPixels", {900, 0}, {83, 0, 0}, true, {900.0f / 216, 0, 0}},
                    JoystickCase{"ThreeHundredRight", {300, 0}, {300.0f * 83 / 450, 0, 0}, true, {300.0f / 216, 0, 0}},
                    JoystickCase{"StraightLeft", {-300, 0}, {-300.0f * 83 / 450, 0, 0}, true, {-300.0f / 216, 0, 0}},
                    JoystickCase{"StraightUp", {0, 300}, {0, 300.0f * 83 / 450, 0}, true, {0, 300.0f / 216, 0}},
                    JoystickCase{"StraightDown", {0, -900}, {0, -83, 0}, true, {0, -900.0f / 216, 0}}),
    [](const testing::TestParamInfo<JoystickCase>& info) { return std::string(info.param.name); });

TEST_F(GameUITest, NineHundredPixelsIsAboutFourScreenFifthsLong) {
  Drag(Vec2(100, 500), Vec2(900, 0));
  EXPECT_NEAR(glm::length(LastCommand()), 4.17f, 0.01f);
  EXPECT_FLOAT_EQ(Hud().CurrentRadius(), 83);
}

TEST_F(GameUITest, TouchDownStartsPlayShowsTheJoystickAndHidesTheHint) {
  EXPECT_FALSE(GameController::Instance->IsGame);
  Drag(Vec2(500, 900), Vec2(0, 0));
  EXPECT_TRUE(GameController::Instance->IsGame);
  EXPECT_TRUE(Hud().IsMovingPlayer());
  EXPECT_TRUE(Object("/HUD/Joystick").ActiveSelf());
  EXPECT_FALSE(Object("/HUD/Swipe").ActiveSelf());
}

TEST_F(GameUITest, OnlyTheFirstReleaseIsSeenByTheHudItself) {
  Drag(Vec2(500, 900), Vec2(100, 0));
  GetEngine().GetInput().Release();
  Step();
  EXPECT_FALSE(Hud().IsMovingPlayer());
  ExpectNear(Knob(), Vec3(0));
  EXPECT_FALSE(Object("/HUD/Joystick").ActiveSelf());

  // The second lift is the touch area's to report; without it steering goes on.
  Drag(Vec2(500, 900), Vec2(100, 0));
  GetEngine().GetInput().Release();
  Step();
  EXPECT_TRUE(Hud().IsMovingPlayer());
  Hud().FinishMovePlayer();
  EXPECT_FALSE(Hud().IsMovingPlayer());
}

// The HUD with a full-screen touch area under its curtain, bound as in the game's scenes.
class GameUITouchAreaTest : public GameUITest {
 protected:
  void SetUp() override {
    nlohmann::json objects = LevelObjects();
    for (auto& object : objects) {
      if (object["name"] != "HUD") continue;
      object["children"].insert(object["children"].begin(), nlohmann::json::parse(R"({
        "name": "TouchArea", "components": [
          {"type": "UiImage", "_size": [1080, 1920]},
          {"type": "TouchArea",
           "_onPointerDown": [{"target": "/HUD", "component": "GameUI", "method": "StartMovePlayer"}],
           "_onPointerUp": [{"target": "/HUD", "component": "GameUI", "method": "FinishMovePlayer"}]}]})"));
    }
    LoadLevel(objects);
  }

  void Touch(Vec2 at) {
    GetEngine().GetInput().PressAt(at);
    Step();
  }
  void Lift() {
    GetEngine().GetInput().Release();
    Step();
  }
  void LiftAndTouchAgainInOneFrame(Vec2 at) {
    GetEngine().GetInput().Release();
    Touch(at);
  }
};

struct FirstReleaseCase {
  const char* name;
  // Whether the first touch lands while the opening curtain still covers the touch area.
  bool firstTouchOnCurtain;
  // Whether the first release is itself a lift and a new touch in one frame.
  bool firstReleaseTouchesAgain;
};

class FirstRelease : public GameUITouchAreaTest, public testing::WithParamInterface<FirstReleaseCase> {};

TEST_P(FirstRelease, ALaterLiftAndNewTouchInOneFrameKeepsSteering) {
  const FirstReleaseCase& c = GetParam();
  if (!c.firstTouchOnCurtain) StepSeconds(0.6);
  Touch(Vec2(500, 900));
  StepSeconds(0.6);
  if (c.firstReleaseTouchesAgain) {
    LiftAndTouchAgainInOneFrame(Vec2(400, 900));
  } else {
    Lift();
    EXPECT_FALSE(Hud().IsMovingPlayer());
    Touch(Vec2(500, 900));
    Step(5);
    LiftAndTouchAgainInOneFrame(Vec2(400, 900));
  }
  Step(5);
  EXPECT_TRUE(Hud().IsMovingPlayer());
  EXPECT_TRUE(Object("/HUD/Joystick").ActiveSelf());

  // That finger's lift is the touch area's to report, and ends steering.
  Lift();
  EXPECT_FALSE(Hud().IsMovingPlayer());
  EXPECT_FALSE(Object("/HUD/Joystick").ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstRelease,
                         testing::Values(FirstReleaseCase{"FirstLiftReportedByTheTouchArea", false, false},
                                         FirstReleaseCase{"FirstTouchCaughtByTheCurtain", true, false},
                                         FirstReleaseCase{"FirstReleaseIsALiftAndNewTouch", false, true}),
                         [](const testing::TestParamInfo<FirstReleaseCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GameUITest, BlockedTouchesDoNothingAndSteeringResumesFromTheSamePoint) {
  Drag(Vec2(500, 900), Vec2(100, 0));
  ExpectNear(LastCommand(), Vec3(100.0f / 216, 0, 0), 1e-4f);
  Hud().BlockMovePlayer(0.5f);
  Hud().FinishMovePlayer();
  EXPECT_TRUE(Hud().IsMovingPlayer());
  GetEngine().GetInput().MoveTo(Vec2(800, 900));
  Step(10);
  ExpectNear(LastCommand(), Vec3(100.0f / 216, 0, 0), 1e-4f);
  // Still measured from where the finger first went down.
  StepSeconds(0.5);
  ExpectNear(LastCommand(), Vec3(300.0f / 216, 0, 0), 1e-4f);
}

TEST_F(GameUITest, TheSceneOpensFromBlackAndTheRivalsBarSlidesIn) {
  // The bar counts rivals knocked out, so it comes with the rivals' director.
  nlohmann::json objects = LevelObjects();
  objects.push_back({{"name", "EnemyController"}, {"components", {{{"type", "EnemyController"}}}}});
  LoadLevel(objects);
  auto& curtain = Get<UiImage>("/HUD/Curtain");
  EXPECT_TRUE(curtain.GetGameObject().ActiveSelf());
  EXPECT_LT(curtain.GetColor().a, 1.0f);
  EXPECT_EQ(Get<UiImage>("/HUD/Progress/Filler").FillAmount(), 0);
  EXPECT_GT(Object("/HUD/Progress").GetNode().LocalPosition().y, 800);
  StepSeconds(0.6);
  EXPECT_FALSE(curtain.GetGameObject().ActiveSelf());
  EXPECT_EQ(curtain.GetColor().a, 0);
  ExpectNear(Object("/HUD/Progress").GetNode().LocalPosition(), Vec3(0, 800, 0));
}

TEST_F(GameUITest, ALevelWithoutRivalsHasNoBar) {
  StepSeconds(0.6);
  EXPECT_FALSE(Object("/HUD/Progress").ActiveSelf());
}

TEST_F(GameUITest, CurtainFadesInAndOut) {
  StepSeconds(0.6);
  auto& curtain = Get<UiImage>("/HUD/Curtain");
  Hud().ShowBlackCurtain();
  EXPECT_TRUE(curtain.GetGameObject().ActiveSelf());
  StepSeconds(0.45);
  EXPECT_GT(curtain.GetColor().a, 0.8f);
  StepSeconds(0.1);
  // Switched off the moment the fade completes.
  EXPECT_FALSE(curtain.GetGameObject().ActiveSelf());

  curtain.SetColor(Color(0, 0, 0, 1));
  curtain.GetGameObject().SetActive(true);
  Hud().HideBlackCurtain(0.2f);
  StepSeconds(0.1);
  EXPECT_EQ(curtain.GetColor().a, 1);
  StepSeconds(0.65);
  EXPECT_FALSE(curtain.GetGameObject().ActiveSelf());
  EXPECT_NEAR(curtain.GetColor().a, 0, 0.011f);
}

TEST_F(GameUITest, ProgressBarEasesToTheNewAmount) {
  Hud().UpdateProgressFiller(0.5f);
  StepSeconds(0.35);
  EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Progress/Filler").FillAmount(), 0.5f);
}

TEST_F(GameUITest, WinScreenOpensOneSecondLaterWithTheReward) {
  StepSeconds(0.2);
  EXPECT_FALSE(Object("/HUD/Win").ActiveSelf());
  Hud().ShowWinPanelDelay(1);
  StepSeconds(0.9);
  EXPECT_FALSE(Object("/HUD/Win").ActiveSelf());
  StepSeconds(0.15);
  EXPECT_TRUE(Object("/HUD/Win").ActiveSelf());
  EXPECT_EQ(Get<UiText>("/HUD/Win/RewardPanel/Reward").Text(), "50");
  EXPECT_EQ(Get<UiText>("/HUD/Win/RewardPanel/Reward/Shadow").Text(), "50");
}

TEST_F(GameUITest, LoseScreenOpensOneSecondLater) {
  Hud().ShowGameOverPanelDelay(1);
  StepSeconds(0.9);
  EXPECT_FALSE(Object("/HUD/Lose").ActiveSelf());
  StepSeconds(0.15);
  EXPECT_TRUE(Object("/HUD/Lose").ActiveSelf());
  EXPECT_TRUE(Object("/HUD/Lose/Retry").ActiveSelf());
}

}  // namespace
}  // namespace tc
