#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "game/core/haptic_gate.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// At most one pulse each half second within a level, and every level starts with the gate open:
// the first pulse of a game, and the first after a level change however soon, goes through.
TEST(HapticGate, LetsOnePulseAHalfSecondAndOpensAgainWithEachLevel) {
  TempFolder folder;
  std::ofstream(folder / "Empty.level") << "map:\n#####\n#_C_#\n#...#\n#_P_#\n#####\n";
  HeadlessRunner runner;
  HapticGate& gate = runner.GetEngine().Module<HapticGate>();
  EXPECT_TRUE(gate.Ask()) << "the first pulse of the game";
  EXPECT_FALSE(gate.Ask()) << "at once after it";
  runner.Step(18);  // 0.3 s
  EXPECT_FALSE(gate.Ask());
  runner.Step(18);
  EXPECT_TRUE(gate.Ask()) << "more than half a second on";

  std::string error;
  ASSERT_TRUE(runner.LoadScene((folder / "Empty.level").string(), &error)) << error;
  EXPECT_TRUE(gate.Ask()) << "the next level's first pulse, a moment after the last one";
  EXPECT_FALSE(gate.Ask());
}

}  // namespace
}  // namespace tc
