// A person's tap on a result screen's button is often a press held for a moment, not the single
// frame the bot takes: the button still answers when the finger lifts on it.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "autoplay/autoplay_bot.h"
#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/game_controller.h"
#include "game/flow/run_start.h"
#include "game/ui/win_panel.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// The crown two cells above the player: the bot wins at once.
constexpr const char* kCrownAhead = "map:\n#####\n#_C_#\n#...#\n#_P_#\n#####\n";

class HeldTaps : public testing::TestWithParam<int> {};

TEST_P(HeldTaps, ContinueHeldDownLoadsTheNextLevel) {
  TempFolder folder;
  std::ofstream(folder / "CrownAhead.level") << kCrownAhead;
  RunnerOptions options;
  options.dataFolder = folder / "data";
  HeadlessRunner runner(options);
  Engine& engine = runner.GetEngine();
  std::string error;
  ASSERT_TRUE(StartRun(engine, (folder / "CrownAhead.level").string(), &error)) << error;

  // The bot plays until the win screen comes up; from there the finger is a person's.
  AutoplayBot bot(engine);
  ASSERT_TRUE(runner.StepUntil(
      [&] {
        bot.BeforeFrame();
        return engine.FindFirst<WinPanel>() != nullptr;
      },
      60 * 30));
  engine.GetInput().Release();
  runner.Step(180);
  GameController* level = GameController::Instance.Get();
  WinPanel* win = engine.FindFirst<WinPanel>();
  ASSERT_NE(win, nullptr);
  std::optional<Vec2> button = FirstTappableButton(engine, *win);
  ASSERT_TRUE(button);

  engine.GetInput().PressAt(*button);
  runner.Step(GetParam());
  engine.GetInput().Release();
  EXPECT_TRUE(runner.StepUntil([&] { return GameController::Instance.Get() != level; }, 180))
      << "held for " << GetParam() << " frames";
}

// One frame, as the bot taps; a quick tap; and a press held for half a second.
INSTANTIATE_TEST_SUITE_P(Frames, HeldTaps, testing::Values(1, 6, 30));

}  // namespace
}  // namespace tc
