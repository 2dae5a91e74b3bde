// LevelReportCommand: the whole of level-report — read the levels, play them, print the report.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace tc {

struct ReportSetting {
  // The game executable that plays the levels.
  std::filesystem::path game;
  std::filesystem::path assets;
  int cores = 1;
  // Whether `err` is a terminal, which then shows a progress bar.
  bool progressBar = false;
};

// 0 when every level was played (and every picture asked for drawn), 1 when one could not be (its
// row, or a message, says why), 2 for a wrong command line.
int LevelReportCommand(const std::vector<std::string_view>& args, const ReportSetting& setting, std::ostream& out,
                       std::ostream& err);

}  // namespace tc
