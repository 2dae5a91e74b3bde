// LevelReport: the balance report — per level its facts, how often the bot won, how long levels
// took to decide and what the losses were — as a table or as JSON.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/level-report/level_facts.h"
#include "tools/level-report/play_outcome.h"

namespace tc {

struct LevelRow {
  // As it was asked for.
  std::string level;
  LevelFacts facts;
  // Why the level could not be played; then the row holds nothing else.
  std::string error;
  std::vector<PlayOutcome> plays;
};

struct LevelSummary {
  int plays = 0;
  int wins = 0;
  // Over the decided plays; unset when none was decided.
  std::optional<double> medianSeconds;
  std::optional<double> slowestSeconds;
  // Lost plays by cause, indexed by LossCause.
  std::array<int, kLossCauseCount> losses{};
};

// The level as file names and pictures show it: a level file's name without its folder or
// extension, or the level's own name.
std::string LevelFileStem(const std::string& level);

LevelSummary Summarize(const std::vector<PlayOutcome>& plays);

// A row is an error row when it has no play that ran: the message of its first failed run, if it
// has no message of its own yet.
void MarkUnplayable(LevelRow& row);

// One line per level under a header line, columns aligned; unknown facts show "-".
std::string FormatTable(const std::vector<LevelRow>& rows);
// {"seeds": N, "levels": [{"level": ..., "ground": ..., ...}]}; unknown facts are null.
nlohmann::ordered_json ReportJson(const std::vector<LevelRow>& rows, int seeds);

}  // namespace tc
