// AppOptions: the command line of tunnelcrown, and its parsing with one clear message per mistake.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/bot_kind.h"

namespace tc {

struct AppOptions {
  bool headless = false;
  bool autoplay = false;
  // Who plays with --autoplay.
  BotKind bot = BotKind::Perfect;
  std::uint64_t seed = 1;
  std::string scene = "Boot";
  // Levels the bot plays before the run ends; unset is one.
  std::optional<int> levels;
  // Frames to run; unset is 600 headless and until the window closes otherwise.
  std::optional<int> frames;
  std::string dataFolder;
  // Where the game trace is written; empty: not written.
  std::string trace;
  std::string screenshot;
  // Where the picture of the level from above goes; the run then only renders it.
  std::string mapPicture;
  // Game seconds to play before the screenshot is taken.
  double screenshotAt = 0;
  bool publisher = true;
  // Shakes and flashes; off for this run whatever the settings say.
  bool effects = true;
  // A 16-bit WAV of everything the run plays; empty writes none.
  std::string audioOut;
  // Where the run's input is written as a replay file; empty writes none.
  std::string record;
  // A replay file to play back in place of the player's (or the bot's) input.
  std::string replay;
  // The pace of a replay in a window: 0.25 to 4 times its real time.
  double speed = 1;
  // Plays a replay recorded by another version of the game, with a warning.
  bool anyVersion = false;
};

struct ParsedOptions {
  AppOptions options;
  // Set when the program should end at once: 0 after --help or --version, 2 on a mistake.
  std::optional<int> exitCode;
  // What to print: on standard output for exit code 0, on standard error otherwise.
  std::string message;
};

// `args` leaves out the program name. Both "--frames 10" and "--frames=10" are understood.
ParsedOptions ParseOptions(const std::vector<std::string_view>& args);

// A program's main: parses its command line and hands the options to `run`, or ends at once with
// the message and exit code the options ask for (--help, --version, a mistake).
using RunWithOptions = int (*)(const AppOptions& options, std::ostream& out, std::ostream& err);
int RunCommandLine(int argc, char** argv, RunWithOptions run);

}  // namespace tc
