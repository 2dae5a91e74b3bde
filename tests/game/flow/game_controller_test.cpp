// The level controller: when play starts, what reaches the player, the SDK reports of a level's
// start and end, the result screens and the tutorial pointers.
#include "game/flow/game_controller.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/scene_validator.h"
#include "flow_fixture.h"
#include "game/actors/monster.h"
#include "game/actors/player.h"
#include "tests/game/actors/rival_fixture.h"

namespace tc {
namespace {

using Strings = std::vector<std::string>;

// What LevelScene puts into the level; the defaults give a complete one. The tests set these with
// designated initializers, which C++ wants in the order of declaration, so reordering the fields
// breaks them.
struct LevelOptions {
  // Covers the navigation floor, the room's points, both controllers, the rival and the monster.
  // Helpers that look up /Rival1 or /Monster1 need it on.
  bool directors = true;
  bool tutorial = false;
  bool player = true;
  bool hud = true;
};

nlohmann::json Object(const std::string& name, nlohmann::json components = nlohmann::json::array()) {
  return {{"name", name}, {"components", std::move(components)}};
}

// The small level of the play tests, with two level clippers, three tutorial pointers (hidden at
// first) and, with directors, a rival and a monster of the first room, each the game's own prefab.
nlohmann::json LevelScene(LevelOptions options) {
  nlohmann::json controller = {{"type", "GameController"},
                               {"IsTutorial", options.tutorial},
                               {"_levelClippers", {"/Clippers/ClipperA", "/Clippers/ClipperB"}},
                               {"_tutorialArrows", {"/Arrows/Arrow1", "/Arrows/Arrow2", "/Arrows/Arrow3"}}};
  nlohmann::json clippers = Object("Clippers");
  nlohmann::json arrows = Object("Arrows");
  for (const char* name : {"ClipperA", "ClipperB"}) {
    // Indexing a missing "children" gives a null value, and push_back turns that into an array, so
    // the list needs no set-up.
    clippers["children"].push_back(Object(name, {{{"type", "RuntimeCircleClipper"}, {"radius", 1}}}));
  }
  for (const char* name : {"Arrow1", "Arrow2", "Arrow3"}) {
    nlohmann::json arrow = Object(name);
    // Hidden in the scene, so a pointer that is seen later was shown by the running game.
    arrow["active"] = false;
    arrows["children"].push_back(arrow);
  }
  nlohmann::json objects = nlohmann::json::array({Object("GameController", {controller}), clippers, arrows});
  for (nlohmann::json& object : LevelObjects()) {
    const std::string name = object["name"];
    // The controller built above, with its clippers and pointers, takes the place of the one in
    // the shared objects.
    if (name == "GameController") continue;
    // The camera rig follows the player, so it goes with it.
    if ((name == "Player" || name == "CameraRig") && !options.player) continue;
    if (name == "HUD" && !options.hud) continue;
    objects.push_back(object);
  }
  if (options.directors) {
    for (const auto& object : NavigationFloor()) objects.push_back(object);
    objects.push_back(Points("RoomOne", {Vec3(10, 0, 10), Vec3(-10, 0, 10)}));
    // The name and the count of 2 must agree with the points made just above, as the paths are
    // built from them.
    objects.push_back(
        Object("EnemyController", {{{"type", "EnemyController"}, {"FirstRoomTargets", PointPaths("RoomOne", 2)}}}));
    objects.push_back(Object("MonsterController", {{{"type", "MonsterController"}}}));
    objects.push_back({{"prefab", "rival"}, {"name", "Rival1"}, {"position", {8, 0, 0}}});
    objects.push_back({{"prefab", "monster"}, {"name", "Monster1"}, {"position", {-8, 0, 20}}});
  }
  return {{"objects", objects}};
}

// Plays a level through the start-up scene, drives the controller directly and reads the world by
// object path. The recording SDKs, store and log belong to the fixture and not to the engine, so
// they keep their contents from one case of a table to the next.
class GameControllerTest : public FlowFixture {
 protected:
  GameControllerTest() : FlowFixture(true) {}

  // Launches into the level at `level` and runs the level's first frame.
  void PlayLevel(int level, LevelOptions options = {}) {
    // Stored before the start-up scene loads, because the manager picks the level from it. Level
    // scenes are taken in turn and this list holds one, so level 12345 lands on "Level" just as
    // level 1 does.
    _store.SetInt("Level", level);
    WriteBoot({"Level"});
    WriteScene("Level", LevelScene(options));
    ASSERT_TRUE(Load("Boot"));
    Step(2);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(GetEngine().ActiveSceneName(), "Level");
    // Taken after the level's first frame, the moment from which the start report's two seconds
    // are measured.
    _levelStart = Now();
  }
  // Back to a fresh start, for the next case of a table.
  void LeaveRun() {
    // The manager from the start-up scene is still there once the level is loaded, so it is
    // removed by hand before the next case loads that scene again.
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
  GameController& Controller() { return *GameController::Instance; }
  Player& ThePlayer() { return *Player::Instance; }
  // The path must exist, as the result of Find is dereferenced unchecked. It reads the object's
  // own flag, so a hidden parent does not count.
  bool Active(const std::string& path) { return GetEngine().Find(path)->ActiveSelf(); }
  // True only with both on. False therefore does not prove that both are off, which is why the
  // first-touch test looks at each clipper.
  bool ClippersOn() { return Active("/Clippers/ClipperA") && Active("/Clippers/ClipperB"); }
  // Where the player's steering point stands: it moves with every command that reaches the player.
  Vec3 SteeringPoint() { return GetEngine().Find("/PlayerPointer")->GetNode().Position(); }
  bool RivalUnderWay() { return GetEngine().Find("/Rival1")->GetComponent<NavAgent>()->HasDestination(); }
  MonsterBehaviourType MonsterState() { return GetEngine().Find("/Monster1")->GetComponent<Monster>()->State; }
  // The result screens that are up: "win", "lose".
  Strings OpenScreens() {
    // Both screens are listed if both are up, so comparing with a list of one also checks that the
    // other is closed.
    Strings open;
    if (Active("/HUD/Win")) open.push_back("win");
    if (Active("/HUD/Lose")) open.push_back("lose");
    return open;
  }
  bool ArrowShown(int number) { return Active("/Arrows/Arrow" + std::to_string(number)); }
  Strings ShownArrows() {
    Strings shown;
    // Goes through all three, so two pointers shown at once would be caught as well as a wrong
    // one.
    for (int number = 1; number <= 3; ++number) {
      if (ArrowShown(number)) shown.push_back("Arrow" + std::to_string(number));
    }
    return shown;
  }

  double _levelStart = 0;
};

// The tolerance for timed checks: the tests look at the world between frames, so a moment is known
// to one frame.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameControllerTest, LevelStartIsReportedTwoSecondsAfterTheFirstFrameWithBothLevelTexts) {
  struct Case {
    int level;
    const char* publisherText;
    const char* analyticsText;
  };
  // The publisher gets the plain number and analytics one padded to four digits: 3 becomes "0003",
  // while 12345 is longer already and stays whole.
  for (Case c : {Case{3, "3", "0003"}, Case{12345, "12345", "12345"}, Case{7, "7", "0007"}}) {
    SCOPED_TRACE(c.level);
    // Without this the last case's calls would still be there, and the wait below would end at
    // once.
    _publisher.levelStarts.clear();
    _analytics.progressions.clear();
    PlayLevel(c.level);
    // Sent whether or not the screen was touched.
    ASSERT_TRUE(StepUntil([&] { return !_publisher.levelStarts.empty(); }, 200));
    EXPECT_NEAR(Now() - _levelStart, 2.0, kFrame);
    EXPECT_EQ(_publisher.levelStarts, (std::vector<LevelStartCall>{{c.publisherText, true, "", ""}}));
    EXPECT_EQ(_analytics.progressions, (std::vector<ProgressionCall>{{ProgressionStatus::Start, c.analyticsText}}));
    // Five more seconds, to show that the report is not sent again.
    Step(300);
    EXPECT_EQ(_publisher.levelStarts.size(), 1u);
    LeaveRun();
  }
}

TEST_F(GameControllerTest, TheFirstTouchStartsPlayTheDirectorsAndSwitchesTheLevelClippersOff) {
  PlayLevel(1);
  // Half a second without a touch: time alone must not start play.
  Step(30);
  EXPECT_FALSE(Controller().IsGame);
  EXPECT_FALSE(ThePlayer().IsMoving());
  EXPECT_FALSE(RivalUnderWay());
  EXPECT_EQ(MonsterState(), MonsterBehaviourType::Idle);
  EXPECT_TRUE(ClippersOn());

  Controller().StartControl();
  EXPECT_TRUE(Controller().IsGame);
  EXPECT_TRUE(ThePlayer().IsMoving());
  // No frame is stepped after the touch, so StartControl itself has to set the rival and the
  // monster going.
  EXPECT_TRUE(RivalUnderWay());
  EXPECT_EQ(MonsterState(), MonsterBehaviourType::Taunt);
  EXPECT_FALSE(Active("/Clippers/ClipperA"));
  EXPECT_FALSE(Active("/Clippers/ClipperB"));

  // A lift stops the player, not the play; the next touch steers again.
  Controller().FinishControl();
  EXPECT_FALSE(ThePlayer().IsMoving());
  EXPECT_TRUE(Controller().IsGame);
  Controller().StartControl();
  EXPECT_TRUE(ThePlayer().IsMoving());
  EXPECT_TRUE(Controller().IsGame);
}

TEST_F(GameControllerTest, LevelWithoutDirectorsStartsAndEnds) {
  PlayLevel(1, {.directors = false});
  Controller().StartControl();
  EXPECT_TRUE(Controller().IsGame);
  EXPECT_FALSE(ClippersOn());
  Controller().Finish();
  EXPECT_FALSE(Controller().IsGame);
  EXPECT_FALSE(ThePlayer().IsMoving());
  // 70 frames are about 1.17 s, just past the second that the result screen waits.
  Step(70);
  EXPECT_EQ(OpenScreens(), Strings{"win"});
}

TEST_F(GameControllerTest, MovesAndLiftsReachThePlayerOnlyDuringPlay) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won ? "after Finish" : "after GameOver");
    PlayLevel(1);
    Vec3 still = SteeringPoint();
    Controller().MoveControl(Vec3(1, 0, 0));
    Controller().FinishControl();
    // Compared exactly, since not even a small move may get through before play.
    EXPECT_EQ(SteeringPoint(), still);
    EXPECT_EQ(ThePlayer().State, States::Idle);

    Controller().StartControl();
    Vec3 body = ThePlayer().GetNode().Position();
    // The screen's up is the level's forward.
    Controller().MoveControl(Vec3(0.5f, -2, 0));
    // The second component of the move goes to the level's z: (0.5, -2, 0) puts the point 0.5
    // along x and -2 along z from the body.
    Vec3 steered = SteeringPoint();
    EXPECT_NEAR(steered.x, body.x + 0.5f, 1e-4f);
    EXPECT_NEAR(steered.z, body.z - 2, 1e-4f);

    won ? Controller().Finish() : Controller().GameOver();
    EXPECT_FALSE(ThePlayer().IsMoving());
    // Moving by itself, so a lift that reached it would show.
    ThePlayer().StartMovePlayer();
    Controller().MoveControl(Vec3(1, 0, 0));
    Controller().FinishControl();
    Step(5);
    // The point stands where the last accepted move left it, so the move after the end was
    // dropped.
    EXPECT_EQ(SteeringPoint(), steered);
    EXPECT_TRUE(ThePlayer().IsMoving());
    LeaveRun();
  }
}

// One way for a level to end, with what it should cause. The member pointer lets a single test
// body run both the win and the loss.
struct EndCase {
  const char* name;
  void (GameController::*end)();
  LevelResult result;
  ProgressionStatus status;
  const char* screen;
};

const EndCase kEnds[] = {
    {"Finish", &GameController::Finish, LevelResult::Win, ProgressionStatus::Complete, "win"},
    {"GameOver", &GameController::GameOver, LevelResult::Lose, ProgressionStatus::Fail, "lose"},
};

TEST_F(GameControllerTest, EndingReportsToBothSdksEveryTimeAndOpensItsScreenASecondLater) {
  for (const EndCase& c : kEnds) {
    SCOPED_TRACE(c.name);
    _publisher.levelFinishes.clear();
    _analytics.progressions.clear();
    PlayLevel(42);
    // The level is ended right after this touch, before the start report is due at two seconds, so
    // the lists checked below hold the end's calls alone.
    Controller().StartControl();
    (Controller().*c.end)();
    double end = Now();
    EXPECT_FALSE(Controller().IsGame);
    EXPECT_FALSE(ThePlayer().IsMoving());
    LevelFinishCall finished{"42", c.result, "", "", ""};
    EXPECT_EQ(_publisher.levelFinishes, (std::vector<LevelFinishCall>{finished}));
    EXPECT_EQ(_analytics.progressions, (std::vector<ProgressionCall>{{c.status, "0042"}}));

    EXPECT_EQ(OpenScreens(), Strings{});
    // Waits up to two seconds, so a late screen fails on the time check below and a missing one
    // fails here.
    ASSERT_TRUE(StepUntil([&] { return !OpenScreens().empty(); }, 120));
    EXPECT_EQ(OpenScreens(), Strings{c.screen});
    EXPECT_NEAR(Now() - end, 1.0, kFrame);
    LeaveRun();
  }
}

// A rival's push in the second before the win screen must not open the lose screen over it.
TEST_F(GameControllerTest, ADecidedLevelIsNeitherRestartedByATouchNorDecidedAgain) {
  for (const EndCase& first : kEnds) {
    SCOPED_TRACE(first.name);
    _publisher.levelFinishes.clear();
    PlayLevel(5);
    Controller().StartControl();
    (Controller().*first.end)();

    Controller().StartControl();
    EXPECT_FALSE(Controller().IsGame);
    // Runs both ends again, the one that already decided the level and the opposite one. Neither
    // may report or change the result.
    for (const EndCase& later : kEnds) (Controller().*later.end)();
    ASSERT_EQ(_publisher.levelFinishes.size(), 1u);
    EXPECT_EQ(_publisher.levelFinishes[0].result, first.result);

    // Two seconds is long enough for a second screen to open, had a later end started its own
    // wait.
    Step(120);
    EXPECT_EQ(OpenScreens(), Strings{first.screen});
    LeaveRun();
  }
}

TEST_F(GameControllerTest, WithoutThePublisherNothingIsReportedAndTheScreensStillOpen) {
  // Has to come before the first PlayLevel, because the engine takes its services once, when it is
  // made. LeaveRun keeps that engine, so both cases run without the publisher.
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
    ASSERT_TRUE(StepUntil([&] { return !OpenScreens().empty(); }, 120));
    EXPECT_EQ(OpenScreens(), Strings{c.screen});
    EXPECT_NEAR(Now() - end, 1.0, kFrame);

    // Analytics is still present here, yet it gets nothing either: its reports depend on the
    // publisher being there.
    EXPECT_TRUE(_analytics.progressions.empty());
    EXPECT_TRUE(_publisher.levelStarts.empty());
    EXPECT_TRUE(_publisher.levelFinishes.empty());
    LeaveRun();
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
  // Loads the level directly, so no GlobalGameManager exists. Only the reports depend on it; the
  // win screen must still open.
  ASSERT_TRUE(Load("Level"));
  // 2.5 s, past the time at which a start report would have gone out.
  Step(150);
  Controller().StartControl();
  Controller().Finish();
  EXPECT_TRUE(_publisher.levelStarts.empty());
  EXPECT_TRUE(_publisher.levelFinishes.empty());
  EXPECT_TRUE(_analytics.progressions.empty());
  EXPECT_TRUE(_logLines->Contains("level started without the start-up scene's GlobalGameManager"));
  Step(70);
  EXPECT_EQ(OpenScreens(), Strings{"win"});
}

TEST_F(GameControllerTest, LevelWithoutPlayerOrHudSaysSoOnceIgnoresTouchesAndIsRefusedByTheValidator) {
  struct Case {
    LevelOptions options;
    const char* missing;
  };
  // The third case has both parts missing and expects one message naming the two, not two
  // messages.
  const Case cases[] = {{{.directors = false, .player = false}, "no Player"},
                        {{.directors = false, .hud = false}, "no GameUI"},
                        {{.directors = false, .player = false, .hud = false}, "no Player and no GameUI"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    _publisher.levelFinishes.clear();
    PlayLevel(1, c.options);
    std::string problem = std::string("GameController at /GameController: the level has ") + c.missing +
                          ", so touches and the level's end do nothing";
    // The log is kept across cases, and a count of 1 still holds because the three texts differ:
    // "no Player, so" does not occur in "no Player and no GameUI, so".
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
    EXPECT_TRUE(_publisher.levelFinishes.empty());
    EXPECT_TRUE(ClippersOn());
    // Guarded because the lookup would dereference null in a level without a HUD; the next line
    // does the same for the player.
    if (c.options.hud) EXPECT_EQ(OpenScreens(), Strings{});
    if (c.options.player) EXPECT_FALSE(ThePlayer().IsMoving());

    std::filesystem::path file = ScenePath("Level");
    // The validator has to give the same sentence as the running level, with the scene's file in
    // front.
    EXPECT_EQ(ValidateSceneFile(file, AssetsFolderOf(file)), file.string() + ": " + problem);
    LeaveRun();
  }
  // The same level with nothing left out gives an empty result, so the refusals above come from
  // the missing parts and not from the rest of the scene.
  std::filesystem::path complete = ScenePath("Complete");
  WriteScene("Complete", LevelScene({}));
  EXPECT_EQ(ValidateSceneFile(complete, AssetsFolderOf(complete)), "");
}

}  // namespace
}  // namespace tc
