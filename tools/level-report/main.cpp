// level-report: plays levels with the bot over many seeds, prints how they went and draws it; see
// LevelReportCommand.
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/runner/headless_runner.h"
#include "tools/level-report/play_pool.h"
#include "tools/level-report/report_command.h"

namespace {

// Ctrl-C (or a kill) ends the plays and clears their folders before the tool exits.
void OnStopSignal(int) { tc::PlayPool::RequestStop(); }

}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  tc::ReportSetting setting;
  // The game is built beside this tool.
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) self = std::filesystem::absolute(argv[0]);
  setting.game = self.parent_path() / "tunnelcrown";
  setting.assets = tc::RunnerOptions::DefaultAssetsFolder();
  setting.cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  setting.progressBar = isatty(STDERR_FILENO) == 1;
  return tc::LevelReportCommand(arguments, setting, std::cout, std::cerr);
}
