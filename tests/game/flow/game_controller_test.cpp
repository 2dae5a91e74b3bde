// The level controller: when play starts, what reaches the player, the SDK reports of a level's
// start and end, the result screens and the tutorial pointers.
#include "game/flow/game_controller.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_validator.h"
#include "flow_fixture.h"

namespace tc {
namespace {

using Strings = std::vector<std::string>;

struct LevelOptions {
  bool directors = true;
  bool tutorial = false;
  bool player = true;
  bool hud = true;
};

nlohmann::json Object(const std::string& name, nlohmann::json components = nlohmann::json::array()) {
  return {{"name", name}, {"components", std::move(components)}};
}

// A level with the stand-ins, two level clippers and three tutorial pointers (hidden at first).
nlohmann::json LevelScene(LevelOptions options) {
  nlohmann::json controller = {{"type", "GameController"},
                               {"IsTutorial", options.tutorial},
                               {"_levelClippers", {"/Clippers/ClipperA", "/Clippers/ClipperB"}},
                               {"_tutorialArrows", {"/Arrows/Arrow1", "/Arrows/Arrow2", "/Arrows/Arrow3"}}};
  nlohmann::json clippers = Object("Clippers");
  nlohmann::json arrows = Object("Arrows");
  for (const char* name : {"ClipperA", "ClipperB"}) {
    clippers["children"].push_back(Object(name, {{{"type", "SwitchOffProbe"}}}));
  }
  for (const char* name : {"Arrow1", "Arrow2", "Arrow3"}) {
    nlohmann::json arrow = Object(name);
    arrow["active"] = false;
    arrows["children"].push_back(arrow);
  }
  nlohmann::json objects = {Object("GameController", {controller}), clippers, arrows};
  if (options.player) objects.push_back(Object("Player", {{{"type", "PlayerStandIn"}}}));
  if (options.hud) objects.push_back(Object("HUD", {{{"type", "GameUIStandIn"}}}));
  if (options.directors) {
    objects.push_back(Object("EnemyController", {{{"type", "EnemyControllerStandIn"}}}));
    objects.push_back(Object("MonsterController", {{{"type", "MonsterControllerStandIn"}}}));
  }
  return {{"objects", objects}};
}

class GameControllerTest : public FlowFixture {
 protected:
  // Launches into the level at `level` and runs the level's first frame.
  void PlayLevel(int level, LevelOptions options = {}) {
    _store.SetInt("Level", level);
    WriteBoot({"Level"});
    WriteScene("Level", LevelScene(options));
    ASSERT_TRUE(Load("Boot"));
    Step(2);
    ASSERT_EQ(GetEngine().ActiveSceneName(), "Level");
    _levelStart = Now();
  }
  GameController& Controller() { return *GameController::Instance; }
  PlayerStandIn& Player() { return static_cast<PlayerStandIn&>(*Player::Instance); }
  GameUIStandIn& Hud() { return static_cast<GameUIStandIn&>(*GameUI::Instance); }
  bool ArrowShown(int number) { return GetEngine().Find("/Arrows/Arrow" + std::to_string(number))->ActiveSelf(); }
  Strings ShownArrows() {
    Strings shown;
    for (int number = 1; number <= 3; ++number) {
      if (ArrowShown(number)) shown.push_back("Arrow" + std::to_string(number));
    }
    return shown;
  }

  double _levelStart = 0;
};

constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameControllerTest, LevelStartIsReportedTwoSecondsAfterTheFirstFrameWithBothLevelTexts) {
  struct Case {
    int level;
    const char* publisherText;
    const char* analyticsText;
  };
  for (Case c : {Case{3, "3", "0003"}, Case{12345, "12345", "12345"}, Case{7, "7", "0007"}}) {
    SCOPED_TRACE(c.level);
    _publisher.levelStarts.clear();
    _analytics.progressions.clear();
    PlayLevel(c.level);
    // Sent whether or not the screen was touched.
    ASSERT_TRUE(StepUntil([&] { return !_publisher.levelStarts.empty(); }, 200));
    EXPECT_NEAR(Now() - _levelStart, 2.0, kFrame);
    EXPECT_EQ(_publisher.levelStarts, (std::vector<LevelStartCall>{{c.publisherText, true, "", ""}}));
    EXPECT_EQ(_analytics.progressions, (std::vector<ProgressionCall>{{ProgressionStatus::Start, c.analyticsText}}));
    Step(300);
    EXPECT_EQ(_publisher.levelStarts.size(), 1u);
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GameControllerTest, TouchLiftTouchStartsPlayTheDirectorsAndTheClipperSwitchOffOnce) {
  PlayLevel(1);
  EXPECT_FALSE(Controller().IsGame);
  Controller().StartControl();
  EXPECT_TRUE(Controller().IsGame);
  Controller().FinishControl();
  Controller().StartControl();
  EXPECT_TRUE(Controller().IsGame);
  EXPECT_EQ(Calls(), (Strings{"Player.StartMovePlayer", "EnemyController.StartGame", "MonsterController.StartGame",
                              "ClipperA.off", "ClipperB.off", "Player.FinishMovePlayer", "Player.StartMovePlayer"}));
  EXPECT_FALSE(GetEngine().Find("/Clippers/ClipperA")->ActiveSelf());
  EXPECT_FALSE(GetEngine().Find("/Clippers/ClipperB")->ActiveSelf());
}

TEST_F(GameControllerTest, LevelWithoutDirectorsStartsAndEnds) {
  PlayLevel(1, {.directors = false});
  Controller().StartControl();
  EXPECT_TRUE(Controller().IsGame);
  Controller().Finish();
  EXPECT_FALSE(Controller().IsGame);
  EXPECT_EQ(Calls(), (Strings{"Player.StartMovePlayer", "ClipperA.off", "ClipperB.off", "Player.FinishMovePlayer",
                              "GameUI.ShowWinPanelDelay"}));
}

TEST_F(GameControllerTest, MovesAndLiftsReachThePlayerOnlyDuringPlay) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "after Finish" : "after GameOver");
    PlayLevel(1);
    Controller().MoveControl(Vec3(1, 0, 0));
    Controller().FinishControl();
    EXPECT_TRUE(Calls().empty());

    Controller().StartControl();
    Controller().MoveControl(Vec3(0.5f, 0, -2));
    EXPECT_EQ(Player().moves, (std::vector<Vec3>{Vec3(0.5f, 0, -2)}));

    won ? Controller().Finish() : Controller().GameOver();
    Calls().clear();
    Controller().MoveControl(Vec3(1, 0, 0));
    Controller().FinishControl();
    Step(5);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Player().moves.size(), 1u);
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

struct EndCase {
  const char* name;
  void (GameController::*end)();
  LevelResult result;
  ProgressionStatus status;
  const char* screenCall;
  const char* screen;
};

const EndCase kEnds[] = {
    {"Finish", &GameController::Finish, LevelResult::Win, ProgressionStatus::Complete, "GameUI.ShowWinPanelDelay",
     "win"},
    {"GameOver", &GameController::GameOver, LevelResult::Lose, ProgressionStatus::Fail, "GameUI.ShowGameOverPanelDelay",
     "lose"},
};

TEST_F(GameControllerTest, EndingReportsToBothSdksEveryTimeAndOpensItsScreenASecondLater) {
  for (const EndCase& c : kEnds) {
    SCOPED_TRACE(c.name);
    Calls().clear();
    _publisher.levelFinishes.clear();
    _analytics.progressions.clear();
    PlayLevel(42);
    Controller().StartControl();
    (Controller().*c.end)();
    double end = Now();
    EXPECT_FALSE(Controller().IsGame);
    EXPECT_EQ(Calls(), (Strings{"Player.StartMovePlayer", "EnemyController.StartGame", "MonsterController.StartGame",
                                "ClipperA.off", "ClipperB.off", "Player.FinishMovePlayer", c.screenCall}));
    LevelFinishCall finished{"42", c.result, "", "", ""};
    EXPECT_EQ(_publisher.levelFinishes, (std::vector<LevelFinishCall>{finished}));
    EXPECT_EQ(_analytics.progressions, (std::vector<ProgressionCall>{{c.status, "0042"}}));

    ASSERT_TRUE(StepUntil([&] { return !Hud().opened.empty(); }, 120));
    EXPECT_EQ(Hud().opened.front().screen, c.screen);
    EXPECT_NEAR(Hud().opened.front().time - end, 1.0, kFrame);
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

// A rival's push in the second before the win screen must not open the lose screen over it.
TEST_F(GameControllerTest, ADecidedLevelIsNeitherRestartedByATouchNorDecidedAgain) {
  for (const EndCase& first : kEnds) {
    SCOPED_TRACE(first.name);
    Calls().clear();
    _publisher.levelFinishes.clear();
    PlayLevel(5);
    Controller().StartControl();
    (Controller().*first.end)();
    Calls().clear();

    Controller().StartControl();
    EXPECT_FALSE(Controller().IsGame);
    for (const EndCase& later : kEnds) (Controller().*later.end)();
    EXPECT_EQ(Calls(), Strings{"Player.StartMovePlayer"});
    ASSERT_EQ(_publisher.levelFinishes.size(), 1u);
    EXPECT_EQ(_publisher.levelFinishes[0].result, first.result);

    Step(120);
    ASSERT_EQ(Hud().opened.size(), 1u);
    EXPECT_EQ(Hud().opened[0].screen, first.screen);
    Hud().opened.clear();
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GameControllerTest, WithoutThePublisherNothingIsReportedAndTheScreensStillOpen) {
  RemovePublisher();
  for (const EndCase& c : kEnds) {
    SCOPED_TRACE(c.name);
    PlayLevel(3);
    Controller().StartControl();
    // Past the start report's time.
    Step(150);
    (Controller().*c.end)();
    double end = Now();
    EXPECT_FALSE(Controller().IsGame);
    EXPECT_EQ(Calls().back(), c.screenCall);
    ASSERT_TRUE(StepUntil([&] { return !Hud().opened.empty(); }, 120));
    EXPECT_EQ(Hud().opened.front().screen, c.screen);
    EXPECT_NEAR(Hud().opened.front().time - end, 1.0, kFrame);

    EXPECT_TRUE(_analytics.progressions.empty());
    EXPECT_TRUE(_publisher.levelStarts.empty());
    EXPECT_TRUE(_publisher.levelFinishes.empty());
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GameControllerTest, ThreeTutorialPointersAreShownInOrderAndThenNone) {
  PlayLevel(1, {.tutorial = true});
  EXPECT_EQ(ShownArrows(), Strings{"Arrow1"});
  Controller().GoToNextTutorialState();
  EXPECT_EQ(ShownArrows(), Strings{"Arrow2"});
  Controller().GoToNextTutorialState();
  EXPECT_EQ(ShownArrows(), Strings{"Arrow3"});
  Controller().GoToNextTutorialState();
  EXPECT_EQ(ShownArrows(), Strings{});
  // Past the end nothing changes any more.
  Controller().GoToNextTutorialState();
  EXPECT_EQ(ShownArrows(), Strings{});
}

TEST_F(GameControllerTest, OutsideTheTutorialNoPointerIsShown) {
  PlayLevel(1);
  EXPECT_EQ(ShownArrows(), Strings{});
}

TEST_F(GameControllerTest, LevelPlayedWithoutTheStartUpSceneSendsNoEventsAndSaysWhy) {
  WriteScene("Level", LevelScene({}));
  ASSERT_TRUE(Load("Level"));
  Step(150);
  Controller().StartControl();
  Controller().Finish();
  EXPECT_TRUE(_publisher.levelStarts.empty());
  EXPECT_TRUE(_publisher.levelFinishes.empty());
  EXPECT_TRUE(_analytics.progressions.empty());
  EXPECT_TRUE(_logLines->Contains("level started without the start-up scene's GlobalGameManager"));
  EXPECT_EQ(Calls().back(), "GameUI.ShowWinPanelDelay");
}

TEST_F(GameControllerTest, LevelWithoutPlayerOrHudSaysSoOnceIgnoresTouchesAndIsRefusedByTheValidator) {
  struct Case {
    LevelOptions options;
    const char* missing;
  };
  const Case cases[] = {{{.player = false}, "no Player"},
                        {{.hud = false}, "no GameUI"},
                        {{.player = false, .hud = false}, "no Player and no GameUI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    _publisher.levelFinishes.clear();
    PlayLevel(1, c.options);
    // The level before this one was unloaded with its clippers still on.
    Calls().clear();
    std::string problem = std::string("GameController at /GameController: the level has ") + c.missing +
                          ", so touches and the level's end do nothing";
    EXPECT_EQ(std::count_if(_logLines->Lines().begin(), _logLines->Lines().end(),
                            [&](const std::string& line) { return line.find(problem) != std::string::npos; }),
              1);

    // Touches and both ends change nothing, and nothing crashes.
    Controller().StartControl();
    Controller().MoveControl(Vec3(1, 0, 0));
    Controller().FinishControl();
    Controller().Finish();
    Controller().GameOver();
    Step(120);
    EXPECT_FALSE(Controller().IsGame);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_TRUE(_publisher.levelFinishes.empty());
    EXPECT_TRUE(GetEngine().Find("/Clippers/ClipperA")->ActiveSelf());

    std::filesystem::path file = ScenePath("Level");
    EXPECT_EQ(ValidateSceneFile(file, AssetsFolderOf(file)), file.string() + ": " + problem);
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
  std::filesystem::path complete = ScenePath("Complete");
  WriteScene("Complete", LevelScene({}));
  EXPECT_EQ(ValidateSceneFile(complete, AssetsFolderOf(complete)), "");
}

}  // namespace
}  // namespace tc
