/*
 * Plays from the Boot scene with the bot for 1200 frames and prints a progress line at intervals;
 * only the scene load is asserted, so the run's result is read from the output.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <iostream>
#include "autoplay/autoplay_bot.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_element.h"
#include "engine/core/engine.h"
namespace tc {
TEST(ZzDebug, Trace) {
  RunnerOptions options;
  options.logToStderr = true;
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Boot", &error)) << error;
  AutoplayBot bot(runner.GetEngine());
  auto t0 = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 1200; ++frame) {
    // The bot goes before the step, so what it decides counts in the frame about to run.
    bot.BeforeFrame();
    runner.Step(1);
    // Frames 0, 60, up to 1140 report, 20 lines in all, each after its frame has run.
    if (frame % 60 == 0) {
      // Counted from before the loop, so the figure is a running total, not one frame's cost.
      auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      Player* p = Player::Instance.Get();
      std::cout << "frame " << frame << " scene " << runner.GetEngine().ActiveSceneName() << " ms " << ms;
      if (p) { auto pos = p->GetNode().Position(); std::cout << " player " << pos.x << "," << pos.y << "," << pos.z; }
      if (GameController::Instance) std::cout << " isGame " << GameController::Instance->IsGame;
      std::cout << " goal " << bot.CurrentGoal();
      auto* ui = runner.GetEngine().FindModule<UiEventSystem>();
      if (ui) { auto* e = ui->ElementAt({270, 336}); std::cout << " hit " << (e ? e->GetGameObject().Path() : std::string("none")); }
      std::cout << "\n";
    }
  }
}
}
