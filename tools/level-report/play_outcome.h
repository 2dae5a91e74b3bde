// PlayOutcome: how one play of a level went, read from what the game's run left behind — its level
// line on standard output for the result and the time, its trace for what the player died of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace tc {

// What a lost play is counted under.
enum class LossCause { RivalPush, RivalCrown, Monster, Trap, Arrow, ShutIn, TimedOut, Other };
inline constexpr int kLossCauseCount = 8;
// "rival push", "rival crown", "monster", "trap", "arrow", "shut in", "timed out", "other": the
// report's names.
std::string_view LossCauseName(LossCause cause);

struct PlayOutcome {
  bool won = false;
  // Game time from the level's start to its end; unset for a play that was never decided.
  std::optional<double> seconds;
  // The game's own words for how the level ended, or what went wrong with the run.
  std::string how;
  LossCause cause = LossCause::Other;
  // The run ended without telling how the level went (it could not load, or crashed).
  bool failed = false;
  // Where the player stood when the level was lost, when the trace tells.
  std::optional<Vec3> lostAt;
};

// What a finished run of the game left behind.
struct RunRecord {
  std::string out;
  std::string err;
  // The trace file's JSON lines.
  std::string trace;
  // The run's input as a replay file (empty when it wrote none).
  std::string replay;
  // The exit code, or the number of the signal that ended the run (then `signalled`).
  int status = 0;
  bool signalled = false;
  // Stopped for running too long.
  bool stopped = false;
};

// How a lost level counts, from the level's `how` and the trace's lines.
LossCause CauseOfLoss(std::string_view how, std::string_view trace);

// The player's position on the trace's line of a lost level's end: {"event": "end", "result":
// "lost", "at": [x, y, z]}.
std::optional<Vec3> LossPosition(std::string_view trace);

PlayOutcome ReadPlayOutcome(const RunRecord& run);

}  // namespace tc
