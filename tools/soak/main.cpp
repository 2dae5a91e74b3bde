// soak [LEVELS]: the bot plays LEVELS levels (500 by default) headless in one process, cycling
// through the levels as the game does, each loaded afresh; prints the resident memory at level 10
// and at the last level, and fails when it grew between the two by more than a level's slack.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "autoplay/level_session.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr int kDefaultLevels = 500;
constexpr int kFirstMeasuredLevel = 10;
// A level the bot has not decided in this much game time counts as lost.
constexpr double kSecondsPerLevel = 180;
// Allocator caches and the journal's buffers settle within a few levels; steady growth past
// this over hundreds of levels is a leak.
constexpr double kAllowedGrowthMiB = 8;

double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::string MiB(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", value);
  return text;
}

int Soak(int levels) {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("tc-soak-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  RunnerOptions options;
  options.dataFolder = data;
  int exitCode = 0;
  {
    HeadlessRunner runner(options);
    std::string error;
    if (!runner.LoadScene("Boot", &error)) {
      std::cerr << "soak: " << error << "\n";
      return 1;
    }
    LevelSession session(runner);
    int played = 0;
    double atFirst = 0;
    double atLast = 0;
    session.Play(levels, kSecondsPerLevel, [&](const LevelOutcome& outcome) {
      ++played;
      if (outcome.TimedOut()) std::cerr << "soak: " << outcome.Line() << "\n";
      if (played == kFirstMeasuredLevel) atFirst = ResidentMiB();
      if (played == kFirstMeasuredLevel || played % 100 == 0)
        std::cout << "soak: level " << played << ": resident " << MiB(ResidentMiB()) << "\n" << std::flush;
    });
    atLast = ResidentMiB();
    std::cout << "soak: level " << played << " (the last): resident " << MiB(atLast) << "\n";
    if (played < levels) {
      std::cerr << "soak: only " << played << " of " << levels << " levels were played\n";
      exitCode = 1;
    } else if (levels >= kFirstMeasuredLevel && atLast - atFirst > kAllowedGrowthMiB) {
      std::cerr << "soak: resident memory grew by " << MiB(atLast - atFirst) << " from level " << kFirstMeasuredLevel
                << " to level " << played << " (more than " << MiB(kAllowedGrowthMiB) << ")\n";
      exitCode = 1;
    } else if (levels >= kFirstMeasuredLevel) {
      std::cout << "soak: growth from level " << kFirstMeasuredLevel << " to " << played << ": "
                << MiB(atLast - atFirst) << "\n";
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return exitCode;
}

}  // namespace
}  // namespace tc

int main(int argc, char** argv) {
  int levels = tc::kDefaultLevels;
  if (argc > 2 || (argc == 2 && (levels = std::atoi(argv[1])) <= 0)) {
    std::cerr << "usage: soak [LEVELS]   (a whole number above 0; " << tc::kDefaultLevels << " by default)\n";
    return 2;
  }
  return tc::Soak(levels);
}
