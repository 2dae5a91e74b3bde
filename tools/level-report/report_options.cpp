/*
 * Turns the command line into options, or into an exit code and a message when the program should
 * end at once. Arguments are read from left to right and the first mistake ends the parsing; when
 * a single-valued option is repeated, the last value stands. Each value is checked as it is read,
 * and for output paths that means asking the file system, so that a bad target is found before the
 * long work starts. The options are meant for use only when no exit code is set.
 */
#include "tools/level-report/report_options.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>

#include "tools/level-report/balance_chart.h"

namespace tc {

namespace {

// Far beyond any useful report, and small enough that a typo (an extra zero or three) is caught.
constexpr int kMostSeeds = 10000;
// Limits both --jobs and the default taken from the number of cores.
constexpr int kMostJobs = 256;

constexpr std::string_view kUsage =
    "usage: level-report [options] [LEVEL...]\n"
    "  plays each LEVEL (a level name, or a .level/.json file; by default every level of the cycle)\n"
    "  with the bot, once per seed, and prints a table of how the plays went\n"
    "  --seeds N   seeds to play each level with, 1 to N (default 20)\n"
    "  --jobs N    plays to run at once (default: the number of cores)\n"
    "  --bot KIND  who plays: human (the default: a person's reaction, hand, sight and slips) or perfect\n"
    "  --json      print the report as JSON\n"
    "  --keep-losses DIR  keep the replay of every lost play in DIR, as LEVEL-seedN-CAUSE.tcr\n"
    "  --chart FILE       draw the report as a chart, FILE.png or FILE.svg\n"
    "  --heatmap DIR      draw each level's map with where its plays were lost, as DIR/LEVEL.png\n"
    "  --help\n"
    "exit code 1 when a level could not be played (its row says why) or a picture not drawn, 2 for a\n"
    "wrong option\n";

// Starts from a fresh result, so the options read before the mistake are dropped.
ParsedReportOptions Fail(const std::string& message) {
  ParsedReportOptions parsed;
  parsed.exitCode = 2;
  parsed.message = "level-report: " + message + "\n(see level-report --help)\n";
  return parsed;
}

// Making a file in a folder takes both write and search permission on it. A missing path is simply
// false, since the error code keeps is_directory from throwing.
bool WritableFolder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

// The folder a path names as its parent, "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path) {
  // A bare "chart.png" has an empty parent path, which would not count as a folder;
  // "out/chart.png" gives "out".
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Why the chart cannot go to `file`, or nothing. The pictures are checked before any play, so a
// mistake does not cost a whole report.
std::optional<std::string> ChartProblem(const std::string& file) {
  if (!ChartFormatOf(file)) return "--chart needs a .png or .svg file, not '" + file + "'";
  std::error_code error;
  std::filesystem::path path(file);
  if (std::filesystem::is_directory(path, error)) return "--chart names the folder '" + file + "'; it needs a file";
  if (!WritableFolder(FolderOf(path)))
    return "--chart cannot write into the folder '" + FolderOf(path).string() + "' (missing or not writable)";
  // A file already there needs write permission of its own; for a new one the folder's permission,
  // checked above, is enough.
  if (std::filesystem::exists(path, error) && access(path.c_str(), W_OK) != 0)
    return "--chart cannot overwrite '" + file + "'";
  return std::nullopt;
}

// A heatmap folder is made when missing, beside what already exists.
std::optional<std::string> HeatmapProblem(const std::string& folder) {
  std::error_code error;
  if (folder.empty()) return "--heatmap needs a folder";
  std::filesystem::path path(folder);
  // "maps/" names the folder "maps".
  if (!path.has_filename() && path.has_parent_path()) path = path.parent_path();
  // Nothing is created here, only looked at, so a later mistake on the command line leaves no new
  // folder behind.
  bool exists = std::filesystem::exists(path, error);
  if (exists && !std::filesystem::is_directory(path, error))
    return "--heatmap names '" + folder + "', which is not a folder";
  // An existing folder must be writable itself, a missing one needs a writable parent. So
  // "out/maps" passes when only "maps" is missing, but is refused when "out" is missing too.
  if (exists ? !WritableFolder(path) : !WritableFolder(FolderOf(path)))
    return "--heatmap cannot write into '" + folder + "' (it, or the folder to make it in, is missing or not writable)";
  return std::nullopt;
}

// The whole text must be the number: "12x" stops at the x and is refused, and so are "", "+5" and
// " 5", which from_chars does not read. `out` may already be changed when this returns false, as
// with "0", so the caller must not use it then.
bool ParseCount(std::string_view text, int most, int& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 1 && out <= most;
}

}  // namespace

ParsedReportOptions ParseReportOptions(const std::vector<std::string_view>& args, int cores) {
  ParsedReportOptions parsed;
  ReportOptions& options = parsed.options;
  // Keeps the default in the range --jobs accepts: 0 cores gives 1 job, 300 cores give 256.
  options.jobs = std::max(1, std::min(cores, kMostJobs));
  bool onlyLevels = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view option = args[i];
    // After "--" even "-x" is a level. An empty argument lands here too, as it does not start with
    // a dash.
    if (onlyLevels || !option.starts_with("-")) {
      if (option.empty()) return Fail("a level name cannot be empty");
      options.levels.emplace_back(option);
      continue;
    }
    if (option == "--") {
      onlyLevels = true;
      continue;
    }
    // Optional, to tell "--chart=" with an empty value from "--chart", whose value is the next
    // argument. Only the first '=' splits, so "--chart=a=b.png" names the file "a=b.png".
    std::optional<std::string_view> value;
    // "--name=value" carries its value inside.
    if (size_t equals = option.find('='); equals != std::string_view::npos) {
      value = option.substr(equals + 1);
      option = option.substr(0, equals);
    }
    bool takesValue = option == "--seeds" || option == "--jobs" || option == "--keep-losses" || option == "--bot" ||
                      option == "--chart" || option == "--heatmap";
    if (!takesValue) {
      if (value) return Fail("option '" + std::string(option) + "' takes no value");
      // Ends the parsing at once: mistakes after --help are never seen, while one before it has
      // already been reported.
      if (option == "--help") {
        parsed.exitCode = 0;
        parsed.message = std::string(kUsage);
        return parsed;
      }
      if (option != "--json") return Fail("unknown option '" + std::string(option) + "'");
      options.json = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) return Fail(std::string(option) + " needs a value");
      // The next argument is taken whatever it looks like, so "--seeds --json" is refused because
      // "--json" is not a number. Stepping `i` keeps the value from being read again as a level.
      value = args[++i];
    }
    if (option == "--keep-losses") {
      std::error_code error;
      // The folder is checked before any play, so a mistyped one does not cost a whole report.
      if (value->empty() || !std::filesystem::is_directory(*value, error))
        return Fail("--keep-losses needs a folder that exists, not '" + std::string(*value) + "'");
      options.keepLosses = *value;
      continue;
    }
    if (option == "--bot") {
      // Empty when the name is not a known kind, which the message answers with the names that
      // are.
      std::optional<BotKind> bot = ParseBotKind(*value);
      if (!bot) return Fail("--bot needs " + std::string(kBotKindNames) + ", not '" + std::string(*value) + "'");
      options.bot = *bot;
      continue;
    }
    if (option == "--chart" || option == "--heatmap") {
      bool chart = option == "--chart";
      std::string path(*value);
      if (std::optional<std::string> problem = chart ? ChartProblem(path) : HeatmapProblem(path)) return Fail(*problem);
      (chart ? options.chart : options.heatmaps) = path;
      continue;
    }
    // Only --seeds and --jobs get this far. An option added to `takesValue` without a branch of
    // its own above would be taken for --jobs.
    bool seeds = option == "--seeds";
    int most = seeds ? kMostSeeds : kMostJobs;
    // The count is written straight into the chosen option; if it is refused, Fail discards it
    // with the rest.
    if (!ParseCount(*value, most, seeds ? options.seeds : options.jobs)) {
      return Fail(std::string(option) + " needs a whole number from 1 to " + std::to_string(most) + ", not '" +
                  std::string(*value) + "'");
    }
  }
  return parsed;
}

}  // namespace tc
