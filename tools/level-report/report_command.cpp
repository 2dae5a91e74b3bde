/*
 * Carries out the whole command: parses the options, checks what could spoil the result later,
 * reads the levels, plays them, prints the report and draws the pictures. The rows tie the steps
 * together: ReadLevels makes one per level, PlayLevels adds the outcomes, and the report and
 * pictures are made from them. A level that cannot be read keeps its row with an error and is not
 * played, while the others go on. Messages and the progress bar go to `err`, which leaves `out` to
 * the report or the help text.
 */
#include "tools/level-report/report_command.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "app/desktop/offscreen_view.h"
#include "app/font.h"
#include "engine/runner/replay_file.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "tools/level-report/balance_chart.h"
#include "tools/level-report/death_heatmap.h"
#include "tools/level-report/level_report.h"
#include "tools/level-report/play_pool.h"
#include "tools/level-report/report_options.h"

namespace tc {

namespace {

constexpr int kProgressBarWidth = 30;
// As a shell reports a program ended by Ctrl-C.
constexpr int kStoppedExitCode = 130;

// "[##########--------------------] 12/40 plays", redrawn in place.
class ProgressBar {
 public:
  ProgressBar(std::ostream& err, bool shown) : _err(err), _shown(shown) {}
  // Blanks the line with spaces and returns to its start, so that later output does not begin
  // behind the remains of the bar.
  ~ProgressBar() {
    if (_drawn) _err << "\r" << std::string(_width, ' ') << "\r" << std::flush;
  }

  void Show(size_t ended, size_t total) {
    if (!_shown || total == 0) return;
    // Rounds down, so the bar is full only when every play has ended: 7 of 40 gives 7 * 30 / 40 =
    // 5 marks. `ended` must not exceed `total`, or the count of dashes below would wrap round.
    size_t filled = ended * kProgressBarWidth / total;
    std::string line = "[" + std::string(filled, '#') + std::string(kProgressBarWidth - filled, '-') + "] " +
                       std::to_string(ended) + "/" + std::to_string(total) + " plays";
    // The widest line so far, which is how much the destructor has to blank.
    _width = std::max(_width, line.size());
    _err << "\r" << line << std::flush;
    _drawn = true;
  }

 private:
  std::ostream& _err;
  bool _shown;
  bool _drawn = false;
  size_t _width = 0;
};

// Each level's facts, or the message that stops it from being played.
std::vector<LevelRow> ReadLevels(AssetLibrary& assets, const std::vector<std::string>& levels) {
  // Only a LoadError becomes a row's error; other exceptions pass through to the caller.
  std::vector<LevelRow> rows;
  for (const std::string& level : levels) {
    LevelRow row;
    row.level = level;
    try {
      row.facts = ReadLevelFacts(assets, level);
    } catch (const LoadError& error) {
      row.error = error.what();
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// "RoomOne-seed7-rival-push.tcr": the level (a file's name without its folder or extension), the seed
// and what the play was lost to.
std::string LossReplayName(const PlayRequest& request, const PlayOutcome& outcome) {
  std::string cause(LossCauseName(outcome.cause));
  // Keeps spaces out of the file name: "timed out" becomes "timed-out".
  std::replace(cause.begin(), cause.end(), ' ', '-');
  return LevelFileStem(request.level) + "-seed" + std::to_string(request.seed) + "-" + cause + ".tcr";
}

// Keeps the replay of every lost play in `folder`; says how many, and any it could not write.
void KeepLosses(const std::filesystem::path& folder, const std::vector<PlayRequest>& requests,
                const std::vector<RunRecord>& records, const std::vector<PlayOutcome>& outcomes, std::ostream& err) {
  // The same index means the same play in `requests`, `records` and `outcomes`. A replay that
  // cannot be written is reported and the rest are still tried; the exit code does not change for
  // it.
  int kept = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (outcomes[i].won || outcomes[i].failed || records[i].replay.empty()) continue;
    std::filesystem::path file = folder / LossReplayName(requests[i], outcomes[i]);
    std::string problem;
    if (WriteReplayFile(file, records[i].replay, problem)) {
      ++kept;
    } else {
      err << "level-report: " << problem << "\n";
    }
  }
  err << "level-report: kept the replays of " << kept << " lost plays in " << folder.string()
      << " (watch one with tunnelcrown --replay FILE)\n";
}

void PlayLevels(std::vector<LevelRow>& rows, const ReportOptions& options, const ReportSetting& setting,
                std::ostream& err) {
  std::vector<PlayRequest> requests;
  // Needed because rows with an error get no requests. With three rows, the second unreadable, and
  // two seeds, this holds 0, 0, 2, 2, so request 2 is seed 1 of row 2.
  std::vector<size_t> rowOfRequest;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i].error.empty()) continue;
    for (int seed = 1; seed <= options.seeds; ++seed) {
      requests.push_back({rows[i].level, static_cast<std::uint64_t>(seed), options.bot});
      rowOfRequest.push_back(i);
    }
  }
  ProgressBar bar(err, setting.progressBar);
  PlayPool pool(setting.game, options.jobs);
  std::vector<RunRecord> records = pool.Play(requests, [&bar](size_t ended, size_t total) { bar.Show(ended, total); });
  std::vector<PlayOutcome> outcomes;
  for (const RunRecord& record : records) outcomes.push_back(ReadPlayOutcome(record));
  // Records come back in the order of the requests, so each row gets its plays in seed order
  // however the runs ended.
  for (size_t i = 0; i < outcomes.size(); ++i) rows[rowOfRequest[i]].plays.push_back(outcomes[i]);
  for (LevelRow& row : rows) MarkUnplayable(row);
  // After a stop some records are empty and no report follows, so no replays are written either.
  if (!options.keepLosses.empty() && !PlayPool::StopRequested())
    KeepLosses(options.keepLosses, requests, records, outcomes, err);
}

// Why the pictures asked for could not be drawn here, found out before the plays, so that a whole
// report's plays are not run for nothing; loads the font they need.
std::optional<std::string> PictureProblem(const ReportOptions& options, std::unique_ptr<Font>& font) {
  bool pngChart = !options.chart.empty() && ChartFormatOf(options.chart) == ChartFormat::Png;
  // An SVG chart alone needs neither the font nor the renderer; `font` then stays null, which
  // DrawPictures passes on.
  if (!pngChart && options.heatmaps.empty()) return std::nullopt;
  std::string error;
  font = Font::Load(&error);
  if (!font) return error;
  // Heatmaps are drawn by the game's renderer.
  if (!options.heatmaps.empty() && !OffscreenView::Create(8, 8, &error))
    return "cannot render off screen (" + error + ")";
  return std::nullopt;
}

// The chart and heatmaps asked for; false when one could not be made (each failure said on `err`).
bool DrawPictures(const std::vector<LevelRow>& rows, const ReportOptions& options, const ReportSetting& setting,
                  const Font* font, std::ostream& err) {
  // A failed chart does not keep the heatmaps from being drawn; it only makes the result false.
  bool drawn = true;
  if (!options.chart.empty()) {
    std::string error;
    ChartPlays plays{std::string(BotKindName(options.bot)), options.seeds};
    if (WriteBalanceChart(options.chart, rows, plays, font, error)) {
      err << "level-report: wrote the chart " << options.chart << "\n";
    } else {
      err << "level-report: " << error << "\n";
      drawn = false;
    }
  }
  // The font is there: PictureProblem loads it whenever heatmaps are asked for, and the command
  // ends early if that fails. `&=` does not short-circuit, so the heatmaps are written even after
  // a failed chart.
  if (!options.heatmaps.empty()) drawn &= WriteHeatmaps(options.heatmaps, setting.assets, rows, *font, err);
  return drawn;
}

}  // namespace

int LevelReportCommand(const std::vector<std::string_view>& args, const ReportSetting& setting, std::ostream& out,
                       std::ostream& err) {
  ParsedReportOptions parsed = ParseReportOptions(args, setting.cores);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? out : err) << parsed.message;
    return *parsed.exitCode;
  }
  const ReportOptions& options = parsed.options;
  // Checked once here; otherwise every single play would come back as a record that could not be
  // started.
  if (access(setting.game.c_str(), X_OK) != 0) {
    err << "level-report: the game is not at " << setting.game.string() << " (build it first)\n";
    return 1;
  }
  std::unique_ptr<Font> font;
  if (std::optional<std::string> problem = PictureProblem(options, font)) {
    err << "level-report: cannot draw pictures: " << *problem << "\n";
    return 1;
  }
  AssetLibrary assets(setting.assets);
  std::vector<std::string> levels = options.levels;
  if (levels.empty()) {
    // A failure here ends the command, since without the list of levels there is no row to carry
    // the error.
    try {
      levels = CycleLevels(assets);
    } catch (const LoadError& error) {
      err << "level-report: " << error.what() << "\n";
      return 1;
    }
  }
  std::vector<LevelRow> rows = ReadLevels(assets, levels);
  PlayLevels(rows, options, setting, err);
  // Has to come before the report: the plays cut off have empty records, which would otherwise be
  // reported as if they had been run.
  if (PlayPool::StopRequested()) {
    err << "level-report: stopped before every play had ended; no report\n";
    return kStoppedExitCode;
  }
  std::string_view bot = BotKindName(options.bot);
  if (options.json) {
    // The ordered kind keeps keys as inserted, so "bot" comes ahead of the report's own keys.
    nlohmann::ordered_json report = {{"bot", bot}};
    report.update(ReportJson(rows, options.seeds));
    out << report.dump(2) << "\n";
  } else {
    out << "bot: " << bot << ", seeds 1 to " << options.seeds << "\n" << FormatTable(rows);
  }
  // Looks at the rows after the plays, so an error set on a row by then counts as well as one from
  // reading the level.
  bool allPlayed = std::all_of(rows.begin(), rows.end(), [](const LevelRow& row) { return row.error.empty(); });
  // Drawn after the report is written, so a picture that fails does not cost the table, and drawn
  // even when some level could not be played.
  bool allDrawn = DrawPictures(rows, options, setting, font.get(), err);
  return allPlayed && allDrawn ? 0 : 1;
}

}  // namespace tc
