/*
 * Turns the command line into AppOptions, or into a message and an exit code. ParseOptions walks
 * the arguments once, splitting "--name=value", setting plain switches itself and passing values
 * to Apply, which stores them or returns a phrase saying what was wanted. Checks between options
 * wait until the loop is over, so the order in which options are typed does not matter to them.
 * The first mistake found ends parsing through Fail. RunCommandLine prints the message and stops,
 * or hands the options to `run`.
 */
#include "app/options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <utility>

namespace tc {

namespace {

constexpr std::string_view kUsage =
    "usage: tunnelcrown [options]\n"
    "  --headless          run without a window at fixed 1/60 s frames (the default with no display)\n"
    "  --autoplay          let the bot play (in the window, or headless)\n"
    "  --bot KIND          the bot that plays: perfect (the default) or human (a person's limits)\n"
    "  --seed N            seed for the game's randomness (default 1)\n"
    "  --scene NAME        start in the scene or level NAME, or the .level/.json file NAME, not Boot\n"
    "  --levels N          levels the bot plays before the run ends\n"
    "  --frames N          frames to run (headless default 600; with a window, until it closes)\n"
    "  --data-dir DIR      keep progress, the event journal and the log in DIR\n"
    "  --trace FILE        write the game's events (keys, doors, rooms, the end) as JSON lines\n"
    "  --screenshot FILE   render off screen and write a PNG, no display needed\n"
    "  --at SECONDS        game time at which the screenshot is taken (default 0)\n"
    "  --map FILE          write a PNG of the level seen from straight above, and exit\n"
    "  --audio-out FILE    also write every sound the run plays, at its game time, to a WAV file\n"
    "  --record FILE       write the run's input (every touch, pause and frame) to a replay file\n"
    "  --replay FILE       play a replay file back, headless or in a window\n"
    "  --speed X           play a replay in a window at X times its pace (0.25 to 4)\n"
    "  --any-version       play a replay of another version of the game, with a warning\n"
    "  --no-publisher      run without the publisher SDK\n"
    "  --no-effects        no screen shakes or hit flashes, whatever the settings say\n"
    "  --help, --version\n";

// The number must fill the whole text: "10x" stops early and is refused, as are an empty text and
// a value too large for `Number`. With an unsigned `Number` a minus sign is refused too, which is
// how "--seed -1" fails.
template <class Number>
bool ParseInteger(std::string_view text, Number& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// from_chars also reads "inf" and "nan", so the finite test is needed on top of the full-length
// one.
bool ParseSeconds(std::string_view text, double& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Starts from a fresh ParsedOptions, so whatever was stored before the mistake is dropped along
// with it.
ParsedOptions Fail(std::string message) {
  ParsedOptions parsed;
  parsed.exitCode = 2;
  parsed.message = "tunnelcrown: " + std::move(message) + "\n(see tunnelcrown --help)\n";
  return parsed;
}

ParsedOptions Finish(std::string message) {
  ParsedOptions parsed;
  parsed.exitCode = 0;
  parsed.message = std::move(message);
  return parsed;
}

// A value given apart from its option is never "--name" or "-x": that is the next option, and the
// value was forgotten. "--scene=-odd" carries a value that starts so; a negative number is a
// number, refused or not by its option.
bool LooksLikeAnOption(std::string_view value) {
  // "--data-dir --seed" is caught here, while "-5" and a lone "-" pass as values and are left to
  // the option to judge.
  if (value.starts_with("--")) return true;
  return value.size() > 1 && value[0] == '-' && std::isalpha(static_cast<unsigned char>(value[1]));
}

// The options that name a file the run writes. Each file's folder must exist: a mistyped path is
// refused before the run rather than found out after it, and no folder is made on a guess.
std::string MissingOutputFolder(const AppOptions& options) {
  const std::pair<const char*, const std::string*> outputs[] = {
      {"--trace", &options.trace},        {"--screenshot", &options.screenshot}, {"--map", &options.mapPicture},
      {"--audio-out", &options.audioOut}, {"--record", &options.record},
  };
  for (const auto& [option, file] : outputs) {
    // An empty path means the option was not given.
    if (file->empty()) continue;
    std::filesystem::path path(*file);
    // "run.wav" has no parent path, so the current folder is checked instead; "out/run.wav" checks
    // "out".
    std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    // With an error code is_directory does not throw; a lookup that fails counts as not a
    // directory, so an unreadable folder is refused like an absent one.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
      return std::string(option) + " names the folder '" + *file + "'; it needs a file";
    if (!std::filesystem::is_directory(folder, error))
      return std::string(option) + " writes into the folder '" + folder.string() + "', which does not exist";
  }
  return "";
}

// A new option with a value needs its name here and a branch in Apply. With the name alone, its
// value would be accepted and dropped, because Apply ends by returning "".
bool TakesValue(std::string_view option) {
  return option == "--seed" || option == "--scene" || option == "--levels" || option == "--frames" ||
         option == "--data-dir" || option == "--trace" || option == "--screenshot" || option == "--map" ||
         option == "--at" || option == "--audio-out" || option == "--record" || option == "--replay" ||
         option == "--speed" || option == "--bot";
}

// Stores one option's value; returns what is wrong with it, or "".
std::string Apply(std::string_view option, std::string_view value, AppOptions& options) {
  // The phrases returned from here on complete the caller's sentence: "--levels 0" becomes
  // "--levels needs a whole number of 1 or more, not '0'".
  if (option == "--seed") {
    return ParseInteger(value, options.seed) ? "" : "a whole number of 0 or more";
  }
  if (option == "--levels" || option == "--frames") {
    // Parsed into a local first, so the optional is set only by an accepted count and otherwise
    // stays unset, which has a meaning of its own.
    int count = 0;
    bool ok = ParseInteger(value, count) && count >= (option == "--levels" ? 1 : 0);
    if (!ok) return option == "--levels" ? "a whole number of 1 or more" : "a whole number of 0 or more";
    (option == "--levels" ? options.levels : options.frames) = count;
    return "";
  }
  if (option == "--at") {
    // The run steps frame by frame up to the moment: an hour is far past any level, and a larger
    // value would keep it busy for days.
    constexpr double latest = 3600;
    // The value is written before its range is checked. That does no harm to the result, since a
    // refusal makes ParseOptions return Fail's fresh options.
    bool ok = ParseSeconds(value, options.screenshotAt) && options.screenshotAt >= 0 && options.screenshotAt <= latest;
    return ok ? "" : "a number of seconds from 0 to 3600";
  }
  if (option == "--speed") {
    bool ok = ParseSeconds(value, options.speed) && options.speed >= 0.25 && options.speed <= 4;
    return ok ? "" : "a number from 0.25 to 4";
  }
  if (option == "--bot") {
    std::optional<BotKind> bot = ParseBotKind(value);
    if (bot) options.bot = *bot;
    return bot ? "" : std::string(kBotKindNames);
  }
  // Reached only by the text options. Empty stands for "not given" in most of their fields, so
  // "--trace=" is refused rather than quietly ignored.
  if (value.empty()) return "a non-empty value";
  // Assigning to a std::string copies the text, so the options do not depend on the argument views
  // staying alive.
  if (option == "--scene") options.scene = value;
  if (option == "--data-dir") options.dataFolder = value;
  if (option == "--trace") options.trace = value;
  if (option == "--screenshot") options.screenshot = value;
  if (option == "--map") options.mapPicture = value;
  if (option == "--audio-out") options.audioOut = value;
  if (option == "--record") options.record = value;
  if (option == "--replay") options.replay = value;
  return "";
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string_view>& args) {
  ParsedOptions parsed;
  AppOptions& options = parsed.options;
  // These record that an option was typed, which its value cannot show: "--speed 1" equals the
  // default, yet still requires --replay.
  bool atGiven = false;
  bool speedGiven = false;
  bool botGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    std::optional<std::string_view> value;
    // "--name=value" carries its value inside.
    if (size_t equals = option.find('='); option.starts_with("--") && equals != std::string_view::npos) {
      // Only the first '=' splits, so "--scene=a=b" carries "a=b". The value must be taken before
      // `option` is shortened, as both come from the same view.
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    // Ends parsing on the spot: mistakes after --help are not looked at, while one before it has
    // already been reported.
    if (option == "--help") return Finish(std::string(kUsage));
    if (option == "--version") return Finish("tunnelcrown " TC_VERSION "\n");
    if (!TakesValue(option)) {
      // Tests that a value is present, not that it has text, so "--headless=" is refused as well.
      if (value) return Fail("option '" + std::string(option) + "' takes no value");
      if (option == "--headless") {
        options.headless = true;
      } else if (option == "--autoplay") {
        options.autoplay = true;
      } else if (option == "--no-publisher") {
        options.publisher = false;
      } else if (option == "--no-effects") {
        options.effects = false;
      } else if (option == "--any-version") {
        options.anyVersion = true;
      } else {
        return Fail("unknown option '" + std::string(option) + "'");
      }
      continue;
    }
    if (!value) {
      // This bound must be checked before args[i + 1] is read below.
      if (i + 1 >= args.size()) return Fail(std::string(option) + " needs a value");
      if (LooksLikeAnOption(args[i + 1])) {
        return Fail(std::string(option) + " needs a value, not the option '" + std::string(args[i + 1]) +
                    "' (a value that starts with '-' is written " + std::string(option) + "=VALUE)");
      }
      // Stepping `i` consumes the value, so the loop does not read it again as an option.
      value = args[++i];
    }
    // A repeated option overwrites the earlier value: "--seed 1 --seed 2" leaves 2.
    std::string wanted = Apply(option, *value, options);
    if (!wanted.empty()) {
      return Fail(std::string(option) + " needs " + wanted + ", not '" + std::string(*value) + "'");
    }
    atGiven = atGiven || option == "--at";
    speedGiven = speedGiven || option == "--speed";
    botGiven = botGiven || option == "--bot";
  }
  // From here on the options are judged together, so "--bot human --autoplay" works in either
  // order.
  if (botGiven && !options.autoplay) return Fail("--bot chooses who plays with --autoplay, which is missing");
  if (speedGiven && options.replay.empty()) return Fail("--speed sets the pace of a --replay, which is missing");
  if (!options.replay.empty() && options.autoplay)
    return Fail("--replay plays the recorded input; the bot cannot play as well (leave out --autoplay)");
  if (atGiven && options.screenshot.empty()) return Fail("--at says when to take a --screenshot, which is missing");
  if (!options.mapPicture.empty() && !options.screenshot.empty())
    return Fail("--map and --screenshot each make the run's one picture; give one");
  // Comes last because it touches the file system; contradictions between options are reported
  // first.
  if (std::string missing = MissingOutputFolder(options); !missing.empty()) return Fail(missing);
  return parsed;
}

int RunCommandLine(int argc, char** argv, RunWithOptions run) {
  // Needs argc to be at least 1, as the program name is skipped. The views point into argv, which
  // outlives the call.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  ParsedOptions parsed = ParseOptions(args);
  // Tests whether a code is set, not its value, so the 0 of --help also ends the program here.
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return *parsed.exitCode;
  }
  return run(parsed.options, std::cout, std::cerr);
}

}  // namespace tc
