// The win and lose screens: the skin search, paying once, skin claims and progress over four
// wins, and a lost level reloading once however often retry is tapped.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/actors/enemy.h"
#include "game/core/stored_keys.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/game_ui.h"
#include "game/ui/lose_panel.h"
#include "game/ui/loss_caption.h"
#include "game/ui/win_panel.h"
#include "tests/game/play/play_fixture.h"
#include "tests/game/ui/scene_counter.h"

namespace tc {

namespace {

// Extra scene content for the tests that count loads. Expecting awakes to be 2 means one Awake
// from Launch and one from a single reload, so a second reload would make it 3.
const nlohmann::json kCounter =
    nlohmann::json::parse(R"([{"name": "Counter", "components": [{"type": "SceneCounter"}]}])");

class ResultScreens : public PlayFixture {
 protected:
  // The counter is static and outlives each test, so it has to be zeroed before the scene
  // launches.
  void SetUp() override { SceneCounter::awakes = 0; }

  WinPanel& Win() { return Get<WinPanel>("/HUD/Win"); }
  LosePanel& Lose() { return Get<LosePanel>("/HUD/Lose"); }
  // The frame after the zero delay lets the panel come up, so callers can read its state as soon
  // as this returns.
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
    // Taken when the call is made, so call this after the tap that starts the load and before the
    // switch itself. The old pointer is only compared, not dereferenced, once its scene may be
    // gone.
    GameController* before = Controller();
    return StepUntil([&] { return Controller() != before; }, maxFrames);
  }
};

struct SkinSearchCase {
  const char* name;
  // Nonzero marks a skin as owned. A zero leaves its key out of the store altogether.
  int opened[3];
  // A negative number means the key is not written, as on a fresh install.
  int storedNumber;
  int expected;
  // The ending of the log line the search is expected to write, "True" or "False".
  const char* anythingToOpen;
};

class SkinSearch : public ResultScreens, public testing::WithParamInterface<SkinSearchCase> {};

TEST_P(SkinSearch, FindsTheSkinNextInLine) {
  // The store has to be filled before Launch, so that the level and its win panel start from the
  // case's values.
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

// With 1 stored and open, the search moves on to 2. With 2 stored and both 1 and 2 open, it goes
// round to 0. With all three open there is nothing to find and the stored number stands. A stored
// 5 lies past the last index, 2, and the search still ends at 1, the one skin not open.
INSTANTIATE_TEST_SUITE_P(Cases, SkinSearch,
                         testing::Values(SkinSearchCase{"FreshInstall", {0, 0, 0}, -1, 0, "True"},
                                         SkinSearchCase{"NextOneUp", {0, 1, 0}, 1, 2, "True"},
                                         SkinSearchCase{"WrapsToTheStart", {0, 1, 1}, 2, 0, "True"},
                                         SkinSearchCase{"AllOpenKeepsTheNumber", {1, 1, 1}, 1, 1, "False"},
                                         SkinSearchCase{"NumberAboveTheLast", {1, 0, 1}, 5, 1, "True"}),
                         [](const testing::TestParamInfo<SkinSearchCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so a case name must have no spaces.
                           return std::string(info.param.name);
                         });

TEST_F(ResultScreens, ContinuePaysTheRewardOnceAndLoadsTheNextLevel) {
  Launch();
  ShowWin();
  // Continue and no-thanks share one payment: of these three calls only the first counts. A fresh
  // game goes from level 1 to 2 and from no money to 50, where three payments would give 150.
  Win().WinButtonClick(1);
  Win().WinButtonClick(1);
  Win().NoThanksButton();
  EXPECT_EQ(GlobalGameManager::Instance->Money, 50);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
  // Both stored before the load starts.
  EXPECT_EQ(Store().GetInt("Level"), 2);
  // Checked with no frame stepped since the taps, so the values must already be stored when the
  // button call returns.
  EXPECT_EQ(Store().GetInt("Money"), 50);
  // The curtain is opaque when the scene switches, 1 s later.
  StepSeconds(0.55);
  EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Win/Curtain").GetColor().a, 1);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Level");
  // The old scene is still active under the opaque curtain. Starting the wait here catches the
  // switch itself.
  ASSERT_TRUE(StepUntilSceneSwitch(40));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  // Time for a second load or a late payment to show up before the totals are read again.
  StepSeconds(2);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
  EXPECT_EQ(Store().GetInt("Money"), 50);
}

// The plain reward is 50, so five-fold is 250. A second payment would make it 500, and the level
// still moves up by just one.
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
  // Skin 0 is already owned, so index 1 is the one on offer.
  ASSERT_EQ(Win().CurrentOpenedSkinNumber(), 1);
  Win().FinishOpenSkinButtonClick();
  Win().FinishOpenSkinButtonClick();
  // The key names count from one while the indices count from zero: skin index 1 is stored as
  // FinishSkin2Opened, and bat index 7 has its flag in OpenBatSkin8.
  EXPECT_EQ(Store().GetInt("FinishSkin2Opened"), 1);
  EXPECT_EQ(Store().GetInt("BatSkin"), 7);
  EXPECT_EQ(Store().GetInt("OpenBatSkin8"), 1);
  // A claim leaves the search number unwritten. The open flag alone is enough for a later search
  // to pass this skin by.
  EXPECT_FALSE(Store().HasKey("FinishSkinCurrentNumber"));
  // The claim also pays the plain reward and advances the level, once for the two taps.
  EXPECT_EQ(Store().GetInt("Money"), 50);
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_TRUE(Object("/HUD/Win/Claimed").ActiveSelf());
}

TEST_F(ResultScreens, RestartStoresNothingAndLoadsOnce) {
  Launch(kCounter);
  ShowWin();
  Win().RestartButtonClick();
  Win().RestartButtonClick();
  // Continue after restart must do nothing, or the level would become 2 and Money would be
  // written.
  Win().WinButtonClick(1);
  // Five frames are enough because a restart from the win screen does not wait for a curtain.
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
  // Launch is called once. Everything carried from win to win has to survive the game's own scene
  // loads.
  Launch();
  for (int win = 1; win <= 4; ++win) {
    ShowWin();
    EXPECT_EQ(Win().SkinProgress(), win);
    EXPECT_EQ(Get<UiText>("/HUD/Win/SkinProgress/Counter").Text(), "NEW SKIN " + std::to_string(win) + "/4");
    // Progress is already counted in the caption as soon as the panel is up, before the filler has
    // finished moving.
    StepSeconds(1.5);
    bool offered = Object("/HUD/Win/GetSkin").ActiveSelf();
    EXPECT_EQ(offered, win == 4) << "win " << win;
    // Wins one to three leave by the continue button with the filler at 0.25, 0.5 and 0.75. The
    // fourth replaces the progress bar with the offer and leaves by no-thanks.
    if (win < 4) {
      EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Win/SkinProgress/Filler").FillAmount(), win / 4.0f);
      Win().WinButtonClick(1);
      // Progress must be stored by the time the button call returns, since the next scene's panel
      // counts on from it.
      EXPECT_EQ(Store().GetInt(stored_keys::kFinishSkinProgress), win);
    } else {
      EXPECT_TRUE(Object("/HUD/Win/NoThanks").ActiveSelf());
      ExpectNear(Object("/HUD/Win/GetSkin").GetNode().LocalPosition(), Vec3(0, -600, 0));
      EXPECT_FALSE(Object("/HUD/Win/SkinProgress").ActiveSelf());
      Win().NoThanksButton();
    }
    // The next pass needs the new scene's panel, because the old one has already been used up by
    // its button.
    ASSERT_TRUE(StepUntilSceneSwitch());
  }
  EXPECT_EQ(LogCount("Скин #0 был пропущен, переходим к следующему"), 1);
  // Skin 0 was declined, so the offer moves to 1 and progress drops from 4 back to 0. Four rewards
  // of 50 make 200, and four levels on from 1 is 5.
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
  // Three quarters are already filled, so this win would be the fourth and would bring an offer if
  // a skin were left.
  Store().SetInt(stored_keys::kFinishSkinProgress, 3);
  Launch();
  ShowWin();
  StepSeconds(1.2);
  EXPECT_FALSE(Object("/HUD/Win/GetSkin").ActiveSelf());
  EXPECT_FALSE(Object("/HUD/Win/SkinProgress").ActiveSelf());
  Win().WinButtonClick(1);
  // With nothing offered, leaving must not be taken for declining a skin. This is a fragment of
  // the log line the previous test expects once.
  EXPECT_EQ(LogCount("был пропущен"), 0);
}

TEST_F(ResultScreens, LosingReloadsTheSameLevelOnceTheScreenHasBeenReadableForTwoSeconds) {
  Store().SetInt("Level", 2);
  Launch(kCounter);
  // Level 2 runs the scene named Next, so the reload must come back to Next and not to the first
  // scene.
  ASSERT_EQ(GetEngine().ActiveSceneName(), "Next");
  ShowLose();
  double shownAt = Now();
  // Slid in over 0.3 s, then readable for 2 s with no curtain coming down.
  StepUntil([&] { return Now() - shownAt >= 2.25; }, 200);
  // 2.25 s is just short of the 2.3 s that the slide and the reading time add up to.
  EXPECT_FALSE(Object("/HUD/Lose/Curtain").ActiveSelf());
  EXPECT_TRUE(Object("/HUD/Lose/Cause").ActiveSelf());
  // Just short of the switch at 2.9 s, when the curtain must already be fully opaque.
  StepUntil([&] { return Now() - shownAt >= 2.85; }, 60);
  EXPECT_FLOAT_EQ(Get<UiImage>("/HUD/Lose/Curtain").GetColor().a, 1);
  // Retry tapped while the automatic restart is loading.
  Lose().LoseButtonClick(false);
  ASSERT_TRUE(StepUntilSceneSwitch(10));
  // 0.3 s of sliding, 2 s of reading and 0.6 s for the curtain and the switch make 2.9 s.
  EXPECT_NEAR(Now() - shownAt, 2.9, 0.02);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  StepSeconds(2);
  EXPECT_EQ(SceneCounter::awakes, 2);
  EXPECT_EQ(Store().GetInt("Level"), 2);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 2);
}

TEST_F(ResultScreens, RetryRestartsSoonerThanTheScreenWouldOnItsOwnAndOnlyOnce) {
  Launch(kCounter);
  ShowLose();
  double shownAt = Now();
  StepSeconds(0.5);
  Lose().LoseButtonClick(false);
  ASSERT_TRUE(StepUntilSceneSwitch(60));
  // The tap at 0.5 s plus the same 0.6 s for the curtain gives 1.1 s.
  EXPECT_NEAR(Now() - shownAt, 1.1, 0.05);
  // Runs to about 4.1 s after the screen was shown, well past the 2.9 s at which the automatic
  // restart would have fired.
  StepSeconds(3);
  EXPECT_EQ(SceneCounter::awakes, 2);
}

TEST_F(ResultScreens, ReviveStaysOffScreenAndSkipComesOnTheThirdLossInARowOnOneLevel) {
  struct Loss {
    int level;
    bool skipOffered;
  };
  // Two losses on level 4, a third on 5 starts the count again, then two more there.
  const Loss losses[] = {{4, false}, {4, false}, {5, false}, {5, false}, {5, true}};
  // Each pass launches the level afresh, so the count of losses in a row has to carry over from
  // one launch to the next.
  for (const Loss& loss : losses) {
    SCOPED_TRACE(loss.level);
    Store().SetInt("Level", loss.level);
    Launch();
    // The manager outlives the scenes it loads.
    GlobalGameManager::Instance->Level = loss.level;
    ShowLose();
    // Past the 0.3 s slide, so the parts are read at rest.
    StepSeconds(0.4);
    ExpectNear(Object("/HUD/Lose/ReviveButton").GetNode().LocalPosition(), Vec3(0, -3300, 0));
    ExpectNear(Object("/HUD/Lose/Revive").GetNode().LocalScale(), Vec3(0));
    ExpectNear(Object("/HUD/Lose/Retry").GetNode().LocalPosition(), Vec3(0, -500, 0));
    ExpectNear(Object("/HUD/Lose/TryAgain").GetNode().LocalPosition(), Vec3(0, 500, 0));
    EXPECT_EQ(Object("/HUD/Lose/Skip").ActiveSelf(), loss.skipOffered);
    // Without an offer the skip button stays parked 3000 units below its place, at -3700 instead
    // of -700.
    ExpectNear(Object("/HUD/Lose/Skip").GetNode().LocalPosition(), Vec3(0, loss.skipOffered ? -700 : -3700, 0));
  }
}

TEST_F(ResultScreens, TheLoseScreenSaysWhatHappenedInWordsAndAnIcon) {
  Launch();
  GameObject& flint = GetEngine().CreateObject("Rival2");
  flint.AddComponent<Enemy>().Nickname = "Flint";
  // The object passed along is the culprit. Its Nickname takes the place of "a rival" in the
  // caption.
  Controller()->SetEndReason("a rival took the crown", &flint);
  Controller()->GameOver();
  StepSeconds(1.1);
  ASSERT_TRUE(Object("/HUD/Lose/Cause").ActiveSelf());
  EXPECT_EQ(Get<UiText>("/HUD/Lose/Cause/Text").Text(), "Flint took the crown");
  EXPECT_EQ(Get<UiText>("/HUD/Lose/Cause/Icon").Text(), "\u265B");
}

TEST(LossCaptions, EachWayOfLosingHasItsOwnWordsAndIcon) {
  struct Case {
    const char* reason;
    const char* text;
  };
  const Case cases[] = {{"a rival took the crown", "A rival took the crown"},
                        {"pushed by Rival1", "Pushed by a stronger rival"},
                        {"shot by an archer", "Hit by an arrow"},
                        {"caught by Monster1", "Caught by a monster"},
                        {"killed by a trap", "Blown up by a trap"},
                        {"shut in without a key", "Shut in without a key"},
                        {"the player died", "Knocked out"}};
  std::set<std::string> icons;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // With no culprit object the caption falls back to general words, so the "Rival1" and
    // "Monster1" in the reasons do not reach the text.
    LossCaption caption = DescribeLoss(c.reason, nullptr);
    EXPECT_EQ(caption.text, c.text);
    EXPECT_FALSE(caption.icon.empty());
    icons.insert(caption.icon);
  }
  // The set drops duplicates, so the sizes match only if no two reasons share an icon.
  EXPECT_EQ(icons.size(), std::size(cases));
}

TEST_F(ResultScreens, SkipAdvancesTheLevelWithoutACurtainAndOnlyOnce) {
  Store().SetInt("Level", 7);
  Launch();
  ASSERT_EQ(GetEngine().ActiveSceneName(), "Level");
  // The panel is switched on directly instead of through ShowGameOverPanelDelay, so the test
  // drives it by its buttons alone.
  Object("/HUD/Lose").SetActive(true);
  Lose().SkipButtonClick();
  Lose().SkipButtonClick();
  // A retry after a skip must not start a load of its own or undo the new level.
  Lose().LoseButtonClick(false);
  EXPECT_EQ(Store().GetInt("Level"), 8);
  EXPECT_FALSE(Object("/HUD/Lose/Curtain").ActiveSelf());
  ASSERT_TRUE(StepUntilSceneSwitch(70));
  // Level 7 ran in Level and level 8 runs in Next, so the scene name shows that the skip was
  // loaded.
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Next");
  EXPECT_EQ(GlobalGameManager::Instance->Level, 8);
}

// A hand-edited store may hold the largest level there is: a win or a skip keeps it there.
TEST_F(ResultScreens, ALevelAndMoneyAtTheTopOfTheirRangeStayThere) {
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  Store().SetInt("Level", kTop);
  Launch();
  ShowWin();
  // Set after the panel is up and 10 below the limit, so the five-fold 250 would overflow a signed
  // 32-bit integer if it were simply added. The sum must stop at the limit instead.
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
  // One more level would overflow and could turn the stored level negative.
  EXPECT_EQ(Store().GetInt("Level"), kTop);
}

}  // namespace
}  // namespace tc
