// The wave panels: the darkened background holding touches back from the game while a panel is up
// and letting them through half a second after its button, the chest paid once and stored, the
// parts sliding in again from where they wait, and the revive restarting the level once.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/stored_keys.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/game_ui.h"
#include "game/ui/wave_panels.h"
#include "tests/game/play/play_fixture.h"
#include "tests/game/ui/scene_counter.h"

namespace tc {
namespace {

// Over the test level's HUD: a touch area that starts play, and both panels drawn above it.
const nlohmann::json kWaves = nlohmann::json::parse(R"([
  {"name": "Waves", "components": [{"type": "Canvas", "_sortOrder": 1}], "children": [
    {"name": "TouchArea", "components": [
      {"type": "UiImage", "_size": [1080, 1920], "_color": [0, 0, 0, 0]},
      {"type": "TouchArea", "_onPointerDown": [{"target": "/HUD", "component": "GameUI", "method": "StartMovePlayer"}]}]},
    {"name": "Win", "components": [
      {"type": "WaveWinPanel", "_blackBackground": "/Waves/Win/Background", "_chestGlow": "/Waves/Win/Glow",
       "_chest": "/Waves/Win/Chest", "_waveCompleteText": "/Waves/Win/Caption", "_rewardSignText": "/Waves/Win/Sign",
       "_getRewardButton": "/Waves/Win/Button"}],
     "children": [
      {"name": "Background", "components": [{"type": "UiImage", "_size": [1080, 1920], "_raycastTarget": false}]},
      {"name": "Glow", "active": false, "position": [0, 100, 0], "components": [{"type": "UiImage", "_raycastTarget": false}]},
      {"name": "Chest", "active": false, "position": [0, 100, 0], "components": [{"type": "UiImage", "_raycastTarget": false}]},
      {"name": "Caption", "active": false, "position": [0, 600, 0], "components": [{"type": "UiText"}]},
      {"name": "Sign", "active": false, "position": [0, -200, 0], "components": [{"type": "UiText"}]},
      {"name": "Button", "active": false, "position": [0, -500, 0], "components": [
        {"type": "UiImage", "_size": [500, 150]},
        {"type": "Button", "_onClick": [{"target": "/Waves/Win", "component": "WaveWinPanel", "method": "GetButtonClick"}]}]}]},
    {"name": "Lose", "components": [
      {"type": "WaveLosePanel", "_blackBackground": "/Waves/Lose/Background", "_waveLoseText": "/Waves/Lose/Caption",
       "_reviveButton": "/Waves/Lose/Button", "_blackCurtain": "/HUD/Curtain"}],
     "children": [
      {"name": "Background", "components": [{"type": "UiImage", "_size": [1080, 1920], "_raycastTarget": false}]},
      {"name": "Caption", "active": false, "position": [0, 400, 0], "components": [{"type": "UiText"}]},
      {"name": "Button", "active": false, "position": [0, -300, 0], "components": [
        {"type": "UiImage", "_size": [500, 150]},
        {"type": "Button", "_onClick": [{"target": "/Waves/Lose", "component": "WaveLosePanel", "method": "ReviveButtonClick"}]}]}]}]}
])");

// The order matters: the sliding test reads index 0 as the glow and index 4 as the button.
const char* const kWinParts[] = {"/Waves/Win/Glow", "/Waves/Win/Chest", "/Waves/Win/Caption", "/Waves/Win/Sign",
                                 "/Waves/Win/Button"};

class WavePanels : public PlayFixture {
 protected:
  void SetUp() override {
    SceneCounter::awakes = 0;
    // A copy, because the shared scene is constant and the counter object is added to it here.
    nlohmann::json objects = kWaves;
    // The innermost braces make one object and the pair around them an array, so "components" is a
    // list with a single entry, as in the JSON above.
    objects.push_back({{"name", "Counter"}, {"components", {{{"type", "SceneCounter"}}}}});
    Launch(objects);
    // Past the opening curtain.
    StepSeconds(0.7);
  }

  // Instance is dereferenced unchecked, so these accessors need a launched scene that holds the
  // panels.
  WaveWinPanel& Win() { return *WaveWinPanel::Instance; }
  WaveLosePanel& Lose() { return *WaveLosePanel::Instance; }
  // A finger down and up at `position` (screen pixels), a frame each.
  void Tap(Vec2 position) {
    // Press and release each get their own frame, so the input handling sees both the down and the
    // up.
    GetEngine().GetInput().PressAt(position);
    Step();
    GetEngine().GetInput().Release();
    Step();
  }
  void TapOn(const std::string& path) {
    const UiElement& element = *Object(path).GetComponent<UiElement>();
    // Elements are laid out in canvas units while PressAt takes screen pixels, so the centre of
    // the element is converted first.
    Tap(CanvasMapping::ForScreen(GetEngine().GetScreen()).ToScreen(element.GetCanvasRect().centre));
  }
  // Far from every part of either panel.
  void TapTheDarkenedArea() { Tap(Vec2(100, 1800)); }
  // The touch area under the panels starts play when pressed, so this turns true once a touch gets
  // through to the game.
  bool PlayStarted() { return GameController::Instance->IsGame; }
  Vec3 At(const std::string& path) { return Object(path).GetNode().LocalPosition(); }
};

TEST_F(WavePanels, WhileShownTouchesStopAtTheBackgroundAndHalfASecondAfterTheButtonTheyPassAgain) {
  Win().SetReward(20);
  Win().ShowWinPanel();
  StepSeconds(0.6);
  for (const char* part : kWinParts) EXPECT_TRUE(Object(part).ActiveSelf()) << part;
  // The background darkens to three quarters, not to black, and the button has come to rest at the
  // place the scene gives it.
  EXPECT_NEAR(Get<UiImage>("/Waves/Win/Background").GetColor().a, 0.75f, 1e-3);
  ExpectNear(At("/Waves/Win/Button"), Vec3(0, -500, 0));
  TapTheDarkenedArea();
  EXPECT_FALSE(PlayStarted());

  TapOn("/Waves/Win/Button");
  // IsShown turns false right after the press, although the parts are still leaving and the
  // background goes on holding touches back.
  EXPECT_FALSE(Win().IsShown());
  // About 0.3 s after the button: a touch must still be stopped here.
  StepSeconds(0.3);
  TapTheDarkenedArea();
  EXPECT_FALSE(PlayStarted());
  // 0.3 s and 0.25 s, plus the frames of the taps, pass the half second. The parts are then
  // inactive, the background is clear and the same tap starts play.
  StepSeconds(0.25);
  for (const char* part : kWinParts) EXPECT_FALSE(Object(part).ActiveSelf()) << part;
  EXPECT_NEAR(Get<UiImage>("/Waves/Win/Background").GetColor().a, 0, 1e-3);
  TapTheDarkenedArea();
  EXPECT_TRUE(PlayStarted());
}

TEST_F(WavePanels, TheChestIsPaidOnceAShowingAndStoredAtOnce) {
  GlobalGameManager::Instance->Money = 5;
  Win().SetReward(30);
  EXPECT_EQ(Get<UiText>("/Waves/Win/Sign").Text(), "+30");
  Win().ShowWinPanel();
  Win().GetButtonClick();
  Win().GetButtonClick();
  // 5 plus 30 is 35. A second payment for the same showing would give 65.
  EXPECT_EQ(GlobalGameManager::Instance->Money, 35);
  EXPECT_EQ(Store().GetInt(stored_keys::kMoney), 35);
  EXPECT_EQ(Pulses("light"), 1);
  // A button pressed with no panel up pays nothing.
  StepSeconds(0.6);
  Win().GetButtonClick();
  EXPECT_EQ(GlobalGameManager::Instance->Money, 35);
}

TEST_F(WavePanels, ShownAgainThePartsSlideInFromTheSamePlacesOffScreen) {
  std::vector<Vec3> parked;
  // Read before the first showing, when the parts have already been moved from their scene places
  // to where they wait.
  for (const char* part : kWinParts) parked.push_back(At(part));
  // The glow belongs at y 100 and waits 2000 units higher. The button belongs at -500 and waits
  // 2000 units lower.
  ExpectNear(parked[0], Vec3(0, 2100, 0));
  ExpectNear(parked[4], Vec3(0, -2500, 0));
  Win().ShowWinPanel();
  StepSeconds(0.6);
  Win().GetButtonClick();
  StepSeconds(0.6);
  // Closing must bring each part back to exactly where it waited, or the next showing would start
  // from another place.
  for (size_t i = 0; i < parked.size(); ++i) ExpectNear(At(kWinParts[i]), parked[i]);
  Win().ShowWinPanel();
  StepSeconds(0.6);
  // The second showing must end at the places given in the scene. If the 2000 units were added
  // again on each showing, the glow would stop at 2100 instead of 100.
  ExpectNear(At("/Waves/Win/Glow"), Vec3(0, 100, 0));
  ExpectNear(At("/Waves/Win/Caption"), Vec3(0, 600, 0));
  ExpectNear(At("/Waves/Win/Button"), Vec3(0, -500, 0));
}

TEST_F(WavePanels, ReviveHidesThePanelAndReloadsTheLevelOnceBehindTheCurtain) {
  Lose().ShowLosePanel();
  StepSeconds(0.6);
  ExpectNear(At("/Waves/Lose/Button"), Vec3(0, -300, 0));
  TapTheDarkenedArea();
  EXPECT_FALSE(PlayStarted());
  std::string scene = GetEngine().ActiveSceneName();
  // Kept from before the tap, so that a new controller shows the level was loaded again.
  GameController* before = GameController::Instance.Get();
  TapOn("/Waves/Lose/Button");
  // A second press after the tap must not queue another load. The count at the end would be 3 if
  // it did.
  Lose().ReviveButtonClick();
  EXPECT_FALSE(Lose().IsShown());
  StepSeconds(0.5);
  EXPECT_TRUE(Object("/HUD/Curtain").ActiveSelf());
  // The curtain has to be nearly opaque before the switch, so the reload happens out of sight.
  EXPECT_GT(Get<UiImage>("/HUD/Curtain").GetColor().a, 0.95f);
  ASSERT_TRUE(StepUntil([&] { return GameController::Instance.Get() != before; }, 30));
  EXPECT_EQ(GetEngine().ActiveSceneName(), scene);
  // Leaves time for a second reload to come up and be counted.
  StepSeconds(2);
  EXPECT_EQ(SceneCounter::awakes, 2);
}

}  // namespace

}  // namespace tc
