// ReportOptions: the command line of level-report, and its parsing with one clear message per mistake.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/bot_kind.h"

namespace tc {

struct ReportOptions {
  // Each level is played once per seed, seeds 1 to `seeds`.
  int seeds = 20;
  // Plays running at once.
  int jobs = 1;
  bool json = false;
  // Who plays: a person's limits by default, so the report speaks of people.
  BotKind bot = BotKind::Human;
  // Where the replay of every lost play is kept; empty: none is kept.
  std::string keepLosses;
  // Where the report's chart is drawn, a .png or .svg file; empty: none is.
  std::string chart;
  // The folder that gets each level's map with where its plays were lost; empty: none.
  std::string heatmaps;
  // Level names or level files; empty: the whole cycle.
  std::vector<std::string> levels;
};

struct ParsedReportOptions {
  ReportOptions options;
  // Set when the program should end at once: 0 after --help, 2 on a mistake.
  std::optional<int> exitCode;
  // What to print: on standard output for exit code 0, on standard error otherwise.
  std::string message;
};

// `args` leaves out the program name; `cores` is the --jobs default. Both "--seeds 5" and
// "--seeds=5" are understood, and "--" ends the options.
ParsedReportOptions ParseReportOptions(const std::vector<std::string_view>& args, int cores);

}  // namespace tc
