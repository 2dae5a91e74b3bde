/*
 * Judges one run by what it printed and traced. ReadPlayOutcome looks in the output for the line
 * that tells how the level ended. For a loss, CauseOfLoss goes by that line's wording and falls
 * back on the trace's death entry, while LossPosition takes the place from the trace's end entry.
 * A run without such a line becomes a failed outcome that carries the last line of its error
 * output.
 */
#include "tools/level-report/play_outcome.h"

#include <charconv>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tc {

namespace {

// Used for a stopped run's outcome, for the comparison in CauseOfLoss and as the cause's name in
// reports, so a change here also changes which output counts as a timeout.
constexpr std::string_view kTimedOut = "timed out";

// The trace's first entry that `wanted` accepts.
template <typename Wanted>
std::optional<nlohmann::json> FirstEntry(std::string_view trace, const Wanted& wanted) {
  std::istringstream lines{std::string(trace)};
  std::string line;
  while (std::getline(lines, line)) {
    // A run stopped mid-write leaves a torn last line; the lines before it still count.
    nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
    // With exceptions turned off, a line that does not parse gives a discarded value, which is not
    // an object and is passed over. `wanted` can thus rely on getting an object.
    if (entry.is_object() && wanted(entry)) return entry;
  }
  return std::nullopt;
}

// The player's death as the trace tells it: {"event": "death", "who": "Player", "cause": "trap"}.
std::optional<LossCause> DeathCause(std::string_view trace) {
  std::optional<nlohmann::json> death = FirstEntry(trace, [](const nlohmann::json& entry) {
    return entry.value("event", "") == "death" && entry.value("who", "") == "Player";
  });
  if (!death) return std::nullopt;
  std::string cause = death->value("cause", "");
  if (cause == "rival") return LossCause::RivalPush;
  if (cause == "monster") return LossCause::Monster;
  if (cause == "trap") return LossCause::Trap;
  if (cause == "arrow") return LossCause::Arrow;
  // A death with an unfamiliar or absent cause is still a death, so it gives Other; only a trace
  // without a player's death gives nothing.
  return LossCause::Other;
}

// The last non-empty line of a run's error output, which says why it stopped.
std::string LastLine(std::string_view text) {
  std::istringstream lines{std::string(text)};
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

// from_chars reads a point as the decimal mark whatever the locale. Text it cannot read leaves 0,
// but the level line's pattern only lets digits through.
double Seconds(const std::string& text) {
  double seconds = 0;
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  return seconds;
}

PlayOutcome Failed(const RunRecord& run) {
  PlayOutcome outcome;
  outcome.failed = true;
  outcome.how = LastLine(run.err);
  if (outcome.how.empty()) {
    // `status` holds a signal number when `signalled` is set and an exit code otherwise.
    outcome.how = run.signalled ? "the run was ended by signal " + std::to_string(run.status)
                                : "the run ended with exit code " + std::to_string(run.status) + " and no level line";
  }
  return outcome;
}

}  // namespace

// These names become the table's headings and the keys under "losses" in the JSON, so rewording
// one changes the report's format. The final return serves Other and any value outside the
// enumeration.
std::string_view LossCauseName(LossCause cause) {
  switch (cause) {
    case LossCause::RivalPush:
      return "rival push";
    case LossCause::RivalCrown:
      return "rival crown";
    case LossCause::Monster:
      return "monster";
    case LossCause::Trap:
      return "trap";
    case LossCause::Arrow:
      return "arrow";
    case LossCause::ShutIn:
      return "shut in";
    case LossCause::TimedOut:
      return kTimedOut;
    case LossCause::Other:
      break;
  }
  return "other";
}

// The wording is tried first because DeathCause cannot tell a lost crown, a shut-in or a timeout.
// "pushed by" and a name gives RivalPush without a look at the trace.
LossCause CauseOfLoss(std::string_view how, std::string_view trace) {
  if (how.starts_with("pushed by")) return LossCause::RivalPush;
  if (how == "a rival took the crown") return LossCause::RivalCrown;
  if (how.starts_with("caught by")) return LossCause::Monster;
  if (how.starts_with("shut in")) return LossCause::ShutIn;
  if (how == kTimedOut) return LossCause::TimedOut;
  return DeathCause(trace).value_or(LossCause::Other);
}

std::optional<Vec3> LossPosition(std::string_view trace) {
  std::optional<nlohmann::json> end = FirstEntry(trace, [](const nlohmann::json& entry) {
    return entry.value("event", "") == "end" && entry.value("result", "") == "lost";
  });
  if (!end) return std::nullopt;
  auto at = end->find("at");
  if (at == end->end() || !at->is_array() || at->size() != 3) return std::nullopt;
  Vec3 position;
  for (int axis = 0; axis < 3; ++axis) {
    const nlohmann::json& coordinate = (*at)[static_cast<size_t>(axis)];
    // A position is taken whole or not at all: [4, 0, 7.5] is accepted, while [4, 0] and [4, null,
    // 7.5] give none.
    if (!coordinate.is_number()) return std::nullopt;
    position[axis] = coordinate.get<float>();
  }
  return position;
}

PlayOutcome ReadPlayOutcome(const RunRecord& run) {
  // Checked before the output is read, so a level line the run may have printed is ignored.
  // Neither won nor failed is set, so MarkUnplayable counts it as a play that ran.
  if (run.stopped) return {false, std::nullopt, std::string(kTimedOut), LossCause::TimedOut, false, std::nullopt};
  // "Level 1 RoomOne: won after 8.3 s (took the crown)"
  static const std::regex kLevelLine(R"(^Level \d+ .+: (won|lost) after ([0-9]+(?:\.[0-9]+)?) s \((.*)\)$)");
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    std::smatch match;
    // The whole line has to fit the pattern, and the first that does decides the play. The example
    // above gives "won", "8.3" and "took the crown" as groups 1 to 3.
    if (!std::regex_match(line, match, kLevelLine)) continue;
    PlayOutcome outcome;
    outcome.won = match[1] == "won";
    outcome.how = match[3];
    // A win needs no cause or position, so its trace is not read.
    if (outcome.won) {
      outcome.seconds = Seconds(match[2]);
      return outcome;
    }
    outcome.cause = CauseOfLoss(outcome.how, run.trace);
    outcome.lostAt = LossPosition(run.trace);
    // A play that ran out of time was never decided.
    if (outcome.cause != LossCause::TimedOut) outcome.seconds = Seconds(match[2]);
    return outcome;
  }
  // Reached when no line fitted, even if the run ended with exit code 0.
  return Failed(run);
}

}  // namespace tc
