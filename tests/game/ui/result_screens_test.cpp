// The win and lose screens: the skin search, paying once, skin claims and progress over four
// wins, and a lost level reloading once however often retry is tapped.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/stored_keys.h"
#include "game/ui/game_ui.h"
#include "game/ui/lose_panel.h"
#include "game/ui/win_panel.h"
#include "tests/game/play/play_fixture.h"

namespace tc {

// Counts the level scenes that have come up, so a second reload would show.
class SceneCounter : public Behaviour {
 public:
  static inline int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};
TC_REGISTER_COMPONENT(SceneCounter);

namespace {

const nlohmann::json kCounter =
    nlohmann::json::parse(R"([{"name": "Counter", "components": [{"type": "SceneCounter"}]}])");

class ResultScreens : public PlayFixture {
 protected:
  void SetUp() override { SceneCounter::awakes = 0; }

  WinPanel& Win() { return Get<WinPanel>("/HUD/Win"); }
  LosePanel& Lose() { return Get<LosePanel>("/HUD/Lose"); }
  void ShowWin() {
    GameUI::Instance->ShowWinPanelDelay(0);
    Step();
  }
  void ShowLose() {
    GameUI::Instance->ShowGameOverPanelDelay(0);
    Step();
  }
  GameController* Controller() { return GameController::Instance.Get(); }
  // Steps until the level controller is a new one: the scene has switched.
  bool StepUntilSceneSwitch(int maxFrames = 180) {
    GameController* before = Controller();
    return StepUntil([&] { return Controller() != before; }, maxFrames);
  }
};

struct SkinSearchCase {
  const char* name;
  int opened[3];
  int storedNumber;
  int expected;
  const char* anythingToOpen;
};

class SkinSearch : public ResultScreens, public testing::WithParamInterface<SkinSearchCase> {};

TEST_P(SkinSearch, FindsTheSkinNextInLine) {
  const SkinSearchCase& c = GetParam();
  for (int i = 0; i < 3; ++i) {
    if (c.opened[i]) Store().SetInt(stored_keys::FinishSkinOpened(i), 1);
  }
  if (c.storedNumber >= 0) Store().SetInt(stored_keys::kFinishSkinCurrentNumber, c.storedNumber);
  Launch();
  ShowWin();
  EXPECT_EQ(Win().CurrentOpenedSkinNumber(), c.expected);
  EXPECT_EQ(LogCount(std::string("Есть что открыть?  ") + c.anythingToOpen), 1);
  // Showing writes nothing.
  EXPECT_EQ(Store().HasKey(stored_keys::kFinishSkinCurrentNumber), c.storedNumber >= 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinSearch,
                         testing::Values(SkinSearchCase{"FreshInstall", {0, 0, 0}, -1, 0, "True"},
                                         SkinSearchCase{"NextOneUp", {0, 1, 0}, 1, 2, "True"},
                                         SkinSearchCase{"WrapsToTheStart", {0, 1, 1}, 2, 0, "True"},
                                         SkinSearchCase{"AllOpenKeepsTheNumber", {1, 1, 1}, 1, 1, "False"},
                                         SkinSearchCase{"NumberAboveTheLast", {1, 0, 1}, 5, 1, "True"}),
                         [](const testing::TestParamInfo<SkinSearchCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ResultScreens, ContinuePaysTheRewardOnceAndLoadsTheNextLevel) {
  Launch();
  ShowWin();
  Win().WinButtonClick(1);
  Win().WinButtonClick(1);
  Win().NoThanksButton();
  EXPECT_EQ(GlobalGameManager::Instance->Money, 50);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
  // Both stored before the load starts.
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_EQ(Store().GetInt("Money"), 50);
  // The curtain is opaque when the scene switches, 1 s later.
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Win/Curtain").GetColor().a, 1);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Level");
  ASSERT_TRUE(StepUntilSceneSwitch(40));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  StepSeconds(2);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
  EXPECT_EQ(Store().GetInt("Money"), 50);
}

TEST_F(ResultScreens, FiveFoldPaysFiveTimesOnce) {
  Launch();
  ShowWin();
  Win().FinishX5ButtonClick();
  Win().FinishX5ButtonClick();
  EXPECT_EQ(Store().GetInt("Money"), 250);
  EXPECT_EQ(Store().GetInt("Level"), 2);
}

TEST_F(ResultScreens, ClaimingASkinStoresItAndPaysOnce) {
  Store().SetInt(stored_keys::FinishSkinOpened(0), 1);
  Launch();
  ShowWin();
  ASSERT_EQ(Win().CurrentOpenedSkinNumber(), 1);
  Win().FinishOpenSkinButtonClick();
  Win().FinishOpenSkinButtonClick();
  EXPECT_EQ(Store().GetInt("FinishSkin2Opened"), 1);
  EXPECT_EQ(Store().GetInt("BatSkin"), 7);
  EXPECT_EQ(Store().GetInt("OpenBatSkin8"), 1);
  EXPECT_FALSE(Store().HasKey("FinishSkinCurrentNumber"));
  EXPECT_EQ(Store().GetInt("Money"), 50);
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_TRUE(Object("/HUD/Win/Claimed").ActiveSelf());
}

TEST_F(ResultScreens, RestartStoresNothingAndLoadsOnce) {
  Launch(kCounter);
  ShowWin();
  Win().RestartButtonClick();
  Win().RestartButtonClick();
  Win().WinButtonClick(1);
  ASSERT_TRUE(StepUntilSceneSwitch(5));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Level");
  StepSeconds(2);
  EXPECT_EQ(SceneCounter::awakes, 2);
  EXPECT_EQ(Store().GetInt("Level"), 1);
  EXPECT_FALSE(Store().HasKey("Money"));
}

// Four wins in a row through real scene loads: each fills a quarter; the fourth offers the skin
// stage; a skin not taken passes the offer to the next one and progress starts again.
TEST_F(ResultScreens, FourWinsFillTheSkinProgressAndOfferTheSkinStage) {
  Launch();
  for (int win = 1; win <= 4; ++win) {
    ShowWin();
    EXPECT_EQ(Win().SkinProgress(), win);
    EXPECT_EQ(Get<UiText>("/HUD/Win/SkinProgress/Counter").Text(), "NEW SKIN " + std::to_string(win) + "/4");
    StepSeconds(1.5);
    bool offered = Object("/HUD/Win/GetSkin").ActiveSelf();
    EXPECT_EQ(offered, win == 4) << "win " << win;
    if (win < 4) {
      EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Win/SkinProgress/Filler").FillAmount(), win / 4.0f);
      Win().WinButtonClick(1);
      EXPECT_EQ(Store().GetInt(stored_keys::kFinishSkinProgress), win);
    } else {
      EXPECT_TRUE(Object("/HUD/Win/NoThanks").ActiveSelf());
      ExpectNear(Object("/HUD/Win/GetSkin").GetNode().LocalPosition(), Vec3(0, -600, 0));
      EXPECT_FALSE(Object("/HUD/Win/SkinProgress").ActiveSelf());
      Win().NoThanksButton();
    }
    ASSERT_TRUE(StepUntilSceneSwitch());
  }
  EXPECT_EQ(LogCount("Скин #0 был пропущен, переходим к следующему"), 1);
  EXPECT_EQ(Store().GetInt("FinishSkinCurrentNumber"), 1);
  EXPECT_EQ(Store().GetInt(stored_keys::kFinishSkinProgress), 0);
  EXPECT_EQ(Store().GetInt("Money"), 200);
  EXPECT_EQ(Store().GetInt("Level"), 5);
  // The fifth win starts again, now towards skin 1.
  ShowWin();
  EXPECT_EQ(Win().SkinProgress(), 1);
  EXPECT_EQ(Win().CurrentOpenedSkinNumber(), 1);
}

TEST_F(ResultScreens, WithEverySkinOpenNothingIsOffered) {
  for (int i = 0; i < 3; ++i) Store().SetInt(stored_keys::FinishSkinOpened(i), 1);
  Store().SetInt(stored_keys::kFinishSkinProgress, 3);
  Launch();
  ShowWin();
  StepSeconds(1.2);
  EXPECT_FALSE(Object("/HUD/Win/GetSkin").ActiveSelf());
  EXPECT_FALSE(Object("/HUD/Win/SkinProgress").ActiveSelf());
  Win().WinButtonClick(1);
  EXPECT_EQ(LogCount("был пропущен"), 0);
}

TEST_F(ResultScreens, LosingReloadsTheSameLevelOnceWithTheCurtainDown) {
  Store().SetInt("Level", 2);
  Launch(kCounter);
  ASSERT_EQ(GetEngine().ActiveSceneName(), "Next");
  ShowLose();
  double shownAt = Now();
  Step(2);
  // Retry tapped while the automatic restart is loading.
  Lose().LoseButtonClick(true);
  Lose().LoseButtonClick(false);
  StepUntil([&] { return Now() - shownAt >= 0.55; }, 60);
  EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Lose/Curtain").GetColor().a, 1);
  ASSERT_TRUE(StepUntilSceneSwitch(10));
  EXPECT_NEAR(Now() - shownAt, 0.6, 0.02);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  StepSeconds(2);
  EXPECT_EQ(SceneCounter::awakes, 2);
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
}

TEST_F(ResultScreens, LoseScreenKeepsReviveAndSkipOffScreen) {
  Launch();
  ShowLose();
  StepSeconds(0.4);
  ExpectNear(Object("/HUD/Lose/ReviveButton").GetNode().LocalPosition(), Vec3(0, -3300, 0));
  ExpectNear(Object("/HUD/Lose/Skip").GetNode().LocalPosition(), Vec3(0, -3700, 0));
  ExpectNear(Object("/HUD/Lose/Revive").GetNode().LocalScale(), Vec3(0));
  ExpectNear(Object("/HUD/Lose/Retry").GetNode().LocalPosition(), Vec3(0, -500, 0));
  ExpectNear(Object("/HUD/Lose/TryAgain").GetNode().LocalPosition(), Vec3(0, 500, 0));
}

TEST_F(ResultScreens, SkipAdvancesTheLevelWithoutACurtainAndOnlyOnce) {
  Store().SetInt("Level", 7);
  Launch();
  ASSERT_EQ(GetEngine().ActiveSceneName(), "Level");
  Object("/HUD/Lose").SetActive(true);
  Lose().SkipButtonClick();
  Lose().SkipButtonClick();
  Lose().LoseButtonClick(false);
  EXPECT_EQ(Store().GetInt("Level"), 8);
  EXPECT_FALSE(Object("/HUD/Lose/Curtain").ActiveSelf());
  ASSERT_TRUE(StepUntilSceneSwitch(70));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  EXPECT_EQ(GlobalGameManager::Instance->Level, 8);
}

// A hand-edited store may hold the largest level there is: a win or a skip keeps it there.
TEST_F(ResultScreens, ALevelAndMoneyAtTheTopOfTheirRangeStayThere) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  Store().SetInt("Level", kTop);
  Launch();
  ShowWin();
  GlobalGameManager::Instance->Money = kTop - 10;
  Win().FinishX5ButtonClick();
  EXPECT_EQ(Store().GetInt("Level"), kTop);
  EXPECT_EQ(Store().GetInt("Money"), kTop);
}

TEST_F(ResultScreens, ASkipAtTheTopLevelStaysThere) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  Store().SetInt("Level", kTop);
  Launch();
  Object("/HUD/Lose").SetActive(true);
  Lose().SkipButtonClick();
  EXPECT_EQ(Store().GetInt("Level"), kTop);
}

}  // namespace
}  // namespace tc
