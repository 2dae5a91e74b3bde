// soak [LEVELS]: the bot plays LEVELS levels (500 by default) headless in one process, cycling
// through the levels as the game does, each loaded afresh; prints the resident memory at level 10
// and at the last level, and fails when it still grows over the second half of the run.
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
// Allocator caches and the journal's latest entries fill within the first few dozen levels; after
// that, growth past this over the second half of the run (1 MiB over 250 levels: 4 KiB a level)
// is a leak.
constexpr double kAllowedGrowthMiB = 1;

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
    double atHalf = 0;
    session.Play(levels, kSecondsPerLevel, [&](const LevelOutcome& outcome) {
      ++played;
      if (outcome.TimedOut()) std::cerr << "soak: " << outcome.Line() << "\n";
      if (played == kFirstMeasuredLevel) atFirst = ResidentMiB();
      if (played == levels / 2) atHalf = ResidentMiB();
      if (played == kFirstMeasuredLevel || played % 100 == 0)
        std::cout << "soak: level " << played << ": resident " << MiB(ResidentMiB()) << "\n" << std::flush;
    });
    double atLast = ResidentMiB();
    std::cout << "soak: level " << played << " (the last): resident " << MiB(atLast);
    if (played >= 2 * kFirstMeasuredLevel) {
      std::cout << "; from level " << kFirstMeasuredLevel << " " << MiB(atLast - atFirst) << " more, from level "
                << levels / 2 << " " << MiB(atLast - atHalf) << " more";
    }
    std::cout << "\n";
    if (played < levels) {
      std::cerr << "soak: only " << played << " of " << levels << " levels were played\n";
      exitCode = 1;
    } else if (levels >= 2 * kFirstMeasuredLevel && atLast - atHalf > kAllowedGrowthMiB) {
      std::cerr << "soak: resident memory still grows in the second half of the run (more than "
                << MiB(kAllowedGrowthMiB) << ")\n";
      exitCode = 1;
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
