/*
 * Turns rows of level facts and play outcomes into the balance report, as an aligned text table or
 * as JSON. Summarize reduces a level's plays to counts, a median and a slowest time, and both
 * forms are built from that summary. An error row shows only its level and message in either form.
 * MarkUnplayable must therefore run before formatting if a level whose runs all failed is to
 * appear that way.
 */
#include "tools/level-report/level_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace tc {

namespace {

constexpr const char* kUnknown = "-";
constexpr const char* kColumnGap = "  ";

std::string Count(const std::optional<int>& value) { return value ? std::to_string(*value) : kUnknown; }

// Tenths, as the game tells them; the table and the JSON round alike (a median of two plays can
// end in .x5, which printf's own rounding would sometimes take down).
double Tenths(double seconds) { return std::round(seconds * 10) / 10; }

std::string SecondsText(const std::optional<double>& seconds) {
  if (!seconds) return kUnknown;
  char text[32];
  // Rounding comes first, so "%.1f" has no tie left to settle: 8.25 becomes 8.3 here, where printf
  // alone would give 8.2.
  std::snprintf(text, sizeof text, "%.1f s", Tenths(*seconds));
  return text;
}

std::string WinRateText(const LevelSummary& summary) {
  // The test for no plays avoids a division by zero. Two wins in three plays read "67% (2/3)".
  long percent = summary.plays == 0 ? 0 : std::lround(100.0 * summary.wins / summary.plays);
  return std::to_string(percent) + "% (" + std::to_string(summary.wins) + "/" + std::to_string(summary.plays) + ")";
}

// The cells must keep the order RowCells uses, since nothing but position ties a value to its
// heading. The causes follow in LossCause order, which is also the order of `summary.losses`.
std::vector<std::string> HeaderCells() {
  std::vector<std::string> cells = {"level", "ground", "rooms", "rivals", "monsters", "win rate", "median", "slowest"};
  for (int cause = 0; cause < kLossCauseCount; ++cause) {
    cells.emplace_back(LossCauseName(static_cast<LossCause>(cause)));
  }
  return cells;
}

std::vector<std::string> RowCells(const LevelRow& row) {
  // FormatTable knows an error row by its having fewer cells than the header, so a normal row must
  // fill every column.
  if (!row.error.empty()) return {row.level, row.error};
  LevelSummary summary = Summarize(row.plays);
  std::vector<std::string> cells = {row.level,
                                    row.facts.ground.empty() ? kUnknown : row.facts.ground,
                                    Count(row.facts.rooms),
                                    Count(row.facts.rivals),
                                    Count(row.facts.monsters),
                                    WinRateText(summary),
                                    SecondsText(summary.medianSeconds),
                                    SecondsText(summary.slowestSeconds)};
  for (int losses : summary.losses) cells.push_back(std::to_string(losses));
  return cells;
}

nlohmann::ordered_json OrNull(const std::optional<int>& value) {
  // A default-constructed JSON value is null, which is how an unknown fact is written.
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
}

nlohmann::ordered_json OrNull(const std::optional<double>& value) {
  return value ? nlohmann::ordered_json(Tenths(*value)) : nlohmann::ordered_json();
}

nlohmann::ordered_json RowJson(const LevelRow& row) {
  nlohmann::ordered_json entry;
  entry["level"] = row.level;
  // An error entry has no other keys than "level" and "error", so readers of the JSON should look
  // for "error" first.
  if (!row.error.empty()) {
    entry["error"] = row.error;
    return entry;
  }
  LevelSummary summary = Summarize(row.plays);
  entry["ground"] = row.facts.ground.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(row.facts.ground);
  entry["rooms"] = OrNull(row.facts.rooms);
  entry["rivals"] = OrNull(row.facts.rivals);
  entry["monsters"] = OrNull(row.facts.monsters);
  entry["plays"] = summary.plays;
  entry["wins"] = summary.wins;
  // A fraction from 0 to 1, left unrounded, unlike the table's whole percent: two wins in three
  // give 0.666...
  entry["winRate"] = summary.plays == 0 ? 0.0 : static_cast<double>(summary.wins) / summary.plays;
  entry["medianSeconds"] = OrNull(summary.medianSeconds);
  entry["slowestSeconds"] = OrNull(summary.slowestSeconds);
  nlohmann::ordered_json losses = nlohmann::ordered_json::object();
  // Causes with no losses are written as 0, so each played level has the same keys.
  for (int cause = 0; cause < kLossCauseCount; ++cause) {
    losses[std::string(LossCauseName(static_cast<LossCause>(cause)))] = summary.losses[static_cast<size_t>(cause)];
  }
  entry["losses"] = losses;
  return entry;
}

}  // namespace

std::string LevelFileStem(const std::string& level) { return std::filesystem::path(level).stem().string(); }

LevelSummary Summarize(const std::vector<PlayOutcome>& plays) {
  LevelSummary summary;
  std::vector<double> decided;
  for (const PlayOutcome& play : plays) {
    ++summary.plays;
    // Plays without a time still count as plays, and as wins or losses; they are only kept out of
    // the median and the slowest time.
    if (play.seconds) decided.push_back(*play.seconds);
    if (play.won) {
      ++summary.wins;
    } else {
      ++summary.losses[static_cast<size_t>(play.cause)];
    }
  }
  if (decided.empty()) return summary;
  // Both the median and `back()` below rely on this order.
  std::sort(decided.begin(), decided.end());
  size_t middle = decided.size() / 2;
  // An even count has no middle play, so the two nearest are averaged: 4, 6 and 9 give 6, while 4,
  // 6, 9 and 20 give 7.5.
  summary.medianSeconds = decided.size() % 2 == 1 ? decided[middle] : (decided[middle - 1] + decided[middle]) / 2;
  summary.slowestSeconds = decided.back();
  return summary;
}

void MarkUnplayable(LevelRow& row) {
  // A message already there is kept. A row without plays is left as it is, which also makes
  // `front()` below valid.
  if (!row.error.empty() || row.plays.empty()) return;
  // A single play that ran is enough to keep the row a normal one, with its failed plays still in
  // the counts.
  bool anyRan = std::any_of(row.plays.begin(), row.plays.end(), [](const PlayOutcome& play) { return !play.failed; });
  if (!anyRan) row.error = row.plays.front().how;
}

std::string FormatTable(const std::vector<LevelRow>& rows) {
  std::vector<std::vector<std::string>> lines = {HeaderCells()};
  for (const LevelRow& row : rows) lines.push_back(RowCells(row));
  // An error row's message runs on past the columns, so it does not widen them.
  std::vector<size_t> widths(lines.front().size(), 0);
  for (const auto& cells : lines) {
    // An error row widens the level column only, because its second cell is a message and not a
    // ground.
    if (cells.size() != widths.size()) {
      widths[0] = std::max(widths[0], cells[0].size());
      continue;
    }
    for (size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], cells[i].size());
  }
  std::string table;
  for (const auto& cells : lines) {
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += kColumnGap;
      line += cells[i];
      // The last cell gets no padding, so lines do not end in spaces. For an error row this is
      // also needed: its message can be longer than the column, and the unsigned subtraction would
      // wrap round to a huge number.
      if (i + 1 < cells.size()) line.append(widths[i] - cells[i].size(), ' ');
    }
    table += line + "\n";
  }
  return table;
}

nlohmann::ordered_json ReportJson(const std::vector<LevelRow>& rows, int seeds) {
  nlohmann::ordered_json report;
  report["seeds"] = seeds;
  // Set up as an array before the loop, so that a report without rows holds [] and not null.
  report["levels"] = nlohmann::ordered_json::array();
  for (const LevelRow& row : rows) report["levels"].push_back(RowJson(row));
  return report;
}

}  // namespace tc
