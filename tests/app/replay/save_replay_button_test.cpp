// The pause panel's SAVE REPLAY: shown only where the app offers saving, and a tap on it saves.
#include <gtest/gtest.h>

#include "app/app_core.h"
#include "autoplay/autoplay_bot.h"
#include "engine/runner/replay_saving.h"
#include "game/ui/pause_panel.h"

namespace tc {
namespace {

// The tutorial with its pause panel up, saving offered or not.
struct PausedLevel {
  explicit PausedLevel(bool offered) : runner(Options()) {
    Engine& engine = runner.GetEngine();
    if (offered) engine.Module<ReplaySaving>().Offer([this] { ++saves; });
    AppOptions options;
    options.scene = "Tutorial";
    EXPECT_TRUE(LoadFirstScene(runner, options, std::cerr));
    // Past the curtain's fade.
    runner.Step(90);
    EXPECT_TRUE(TogglePauseOf(engine));
    runner.Step(30);
  }

  static RunnerOptions Options() {
    RunnerOptions options;
    options.logToStderr = false;
    return options;
  }

  HeadlessRunner runner;
  int saves = 0;
};

TEST(SaveReplayButton, IsShownOnlyWhereSavingIsOfferedAndATapSaves) {
  PausedLevel headless(false);
  EXPECT_EQ(headless.runner.GetEngine().FindFirst<SaveReplayButton>(), nullptr);

  PausedLevel window(true);
  Engine& engine = window.runner.GetEngine();
  const SaveReplayButton* button = engine.FindFirst<SaveReplayButton>();
  ASSERT_NE(button, nullptr);
  std::optional<Vec2> at = FirstTappableButton(engine, *button);
  ASSERT_TRUE(at);

  engine.GetInput().PressAt(*at);
  window.runner.Step();
  engine.GetInput().Release();
  window.runner.Step(2);
  EXPECT_EQ(window.saves, 1);
  // The panel stays up: saving is no reason to go back to the game.
  EXPECT_TRUE(engine.Paused());
}

}  // namespace
}  // namespace tc
