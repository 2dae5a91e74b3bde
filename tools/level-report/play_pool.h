// PlayPool: plays levels with the bot, each play a run of the game in a process of its own with a
// fresh data folder, a few at once, and collects what each run left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/bot_kind.h"
#include "tools/level-report/play_outcome.h"

namespace tc {

struct PlayRequest {
  std::string level;
  std::uint64_t seed = 1;
  BotKind bot = BotKind::Human;
};

// The game's command line for one play: the bot plays `level` alone, headless.
std::vector<std::string> PlayArguments(const std::filesystem::path& game, const PlayRequest& request,
                                       const std::filesystem::path& dataFolder, const std::filesystem::path& trace);

class PlayPool {
 public:
  // Called after each run ends, with the number ended so far.
  using Progress = std::function<void(size_t ended, size_t total)>;

  PlayPool(std::filesystem::path game, int jobs) : _game(std::move(game)), _jobs(jobs) {}

  // One record per request, in the requests' order. A run that cannot be started is a record with
  // the reason as its error output.
  std::vector<RunRecord> Play(const std::vector<PlayRequest>& requests, const Progress& progress = {}) const;

  // Makes a running Play end its runs, clear their folders and return at once, with the records
  // of the plays not ended left empty. Only sets a flag, so a signal handler may call it.
  static void RequestStop();
  static bool StopRequested();

 private:
  std::filesystem::path _game;
  int _jobs;
};

}  // namespace tc
