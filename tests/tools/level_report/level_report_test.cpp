// The balance report from fixed run results, no processes: how a run's level line and trace become
// a play's outcome, and how the plays of each level become its row in the table and the JSON.
#include <gtest/gtest.h>

#include "tools/level-report/level_report.h"

namespace tc {
namespace {

// Feeds hand-written run records and plays through the report's steps in the order the tool needs
// them. ReadPlayOutcome turns the text of one run into an outcome, Summarize gathers the outcomes
// of a level, MarkUnplayable turns a level with only failed plays into an error, and FormatTable
// and ReportJson show the rows. The helpers below build records and outcomes so that each case
// states just what matters to it. SampleRows is shared by the table and the JSON checks, so both
// are held to the same numbers.
constexpr const char* kDone = "tunnelcrown: done after 900 frames in scene 'RoomOne'\n";

// Builds the record of a run that ended by itself. The level line comes before the closing line,
// so a reader has to search the output and not take its last line. The status is 3 for a level
// that ran out of time and 0 otherwise, a loss included.
RunRecord Played(const std::string& levelLine, const std::string& trace = "") {
  RunRecord run;
  run.out = levelLine + "\n" + kDone;
  run.trace = trace;
  run.status = levelLine.find("timed out") == std::string::npos ? 0 : 3;
  return run;
}

// Ends with a newline, so trace lines can be joined directly behind it.
std::string PlayerDeath(const std::string& cause) {
  return R"({"time": 9.5, "frame": 570, "event": "death", "who": "Player", "cause": ")" + cause + "\"}\n";
}

TEST(PlayOutcome, LevelLineGivesResultAndTimeAndTheTraceGivesTheCause) {
  // What one run must be read as. For a won case the cause is a filler and is not compared.
  struct Case {
    RunRecord run;
    bool won;
    // Empty when the level was not decided, even if its line names a time.
    std::optional<double> seconds;
    LossCause cause;
    std::string how;
  };
  // Has the same event and a cause the player can also die of, so a reader that ignored "who"
  // would report a trap. It has no newline of its own.
  const std::string rivalTrapped = R"({"time": 4, "frame": 240, "event": "death", "who": "Rival1", "cause": "trap"})";
  // Some endings tell the cause in the level line itself, such as "caught by Monster1" with an
  // empty trace. "the player died" does not, so the cause comes from the player's death in the
  // trace. With no such line, or with a cause that is not known such as "lava", it is Other.
  const std::vector<Case> cases = {
      {Played("Level 2 RoomOne: won after 8.3 s (took the crown)"), true, 8.3, LossCause::Other, "took the crown"},
      {Played("Level 1 Arena: won after 41.0 s (every rival eliminated)"), true, 41.0, LossCause::Other,
       "every rival eliminated"},
      // A level file's name is its scene's name, spaces and all.
      {Played("Level 3 Odd Name: won after 5 s (took the crown)"), true, 5.0, LossCause::Other, "took the crown"},
      {Played("Level 1 Arena: lost after 12.5 s (pushed by Rival2)", PlayerDeath("rival")), false, 12.5,
       LossCause::RivalPush, "pushed by Rival2"},
      {Played("Level 1 Arena: lost after 30.0 s (a rival took the crown)"), false, 30.0, LossCause::RivalCrown,
       "a rival took the crown"},
      {Played("Level 1 Den: lost after 7.2 s (caught by Monster1)"), false, 7.2, LossCause::Monster,
       "caught by Monster1"},
      // A rival's death earlier in the trace is not the player's; a torn last line is skipped.
      {Played("Level 1 Den: lost after 9.5 s (the player died)", rivalTrapped + "\n" + PlayerDeath("trap") + "{\"ti"),
       false, 9.5, LossCause::Trap, "the player died"},
      {Played("Level 1 Den: lost after 9.5 s (the player died)", PlayerDeath("arrow")), false, 9.5, LossCause::Arrow,
       "the player died"},
      {Played("Level 1 Den: lost after 9.5 s (the player died)", PlayerDeath("monster")), false, 9.5,
       LossCause::Monster, "the player died"},
      {Played("Level 1 Den: lost after 9.5 s (the player died)", rivalTrapped), false, 9.5, LossCause::Other,
       "the player died"},
      {Played("Level 1 Den: lost after 9.5 s (the player died)", PlayerDeath("lava")), false, 9.5, LossCause::Other,
       "the player died"},
      {Played("Level 1 Vault: lost after 41.6 s (shut in without a key)"), false, 41.6, LossCause::ShutIn,
       "shut in without a key"},
      // Out of time is a loss that was never decided.
      {Played("Level 1 Maze: lost after 180.0 s (timed out)"), false, std::nullopt, LossCause::TimedOut, "timed out"},
  };
  for (const Case& c : cases) {
    PlayOutcome outcome = ReadPlayOutcome(c.run);
    EXPECT_FALSE(outcome.failed) << c.run.out;
    EXPECT_EQ(outcome.won, c.won) << c.run.out;
    EXPECT_EQ(outcome.seconds, c.seconds) << c.run.out;
    EXPECT_EQ(outcome.how, c.how) << c.run.out;
    if (!c.won) {
      // Compared by name, so that a failure prints words.
      EXPECT_EQ(LossCauseName(outcome.cause), LossCauseName(c.cause)) << c.run.out;
    }
  }
}

TEST(PlayOutcome, ALostLevelsEndLineTellsWhereThePlayerStood) {
  const std::string lostAt = R"({"event": "end", "result": "lost", "how": "the player died", "at": [3.5, 0, -12.25]})";
  // A position is given only for an end line that says "lost" and whose "at" is an array of three
  // numbers. A win, a missing "at", two numbers, a string among them or an object all give none,
  // without an exception.
  const std::vector<std::pair<std::string, std::optional<Vec3>>> cases = {
      {lostAt, Vec3(3.5f, 0, -12.25f)},
      // Lines before it, and a torn one after it, change nothing.
      {PlayerDeath("trap") + lostAt + "\n{\"event\": \"en", Vec3(3.5f, 0, -12.25f)},
      {R"({"event": "end", "result": "won", "how": "took the crown", "at": [1, 2, 3]})", std::nullopt},
      {R"({"event": "end", "result": "lost", "how": "timed out"})", std::nullopt},
      {R"({"event": "end", "result": "lost", "at": [1, 2]})", std::nullopt},
      {R"({"event": "end", "result": "lost", "at": [1, "2", 3]})", std::nullopt},
      {R"({"event": "end", "result": "lost", "at": {"x": 1}})", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [trace, wanted] : cases) EXPECT_EQ(LossPosition(trace), wanted) << trace;
  PlayOutcome lost = ReadPlayOutcome(Played("Level 1 Den: lost after 9.5 s (the player died)", lostAt));
  // Exact comparison works because 3.5 and -12.25 have exact binary values.
  EXPECT_EQ(lost.lostAt, Vec3(3.5f, 0, -12.25f));
}

TEST(PlayOutcome, ARunThatNeverToldHowTheLevelWentSaysWhy) {
  // An empty level line leaves just the closing line and status 0, so the stopped flag is the one
  // sign that time ran out.
  RunRecord stopped = Played("");
  stopped.stopped = true;
  PlayOutcome outOfTime = ReadPlayOutcome(stopped);
  // A run that had to be stopped counts as a timed-out loss, not as a failed play.
  EXPECT_FALSE(outOfTime.failed);
  EXPECT_EQ(outOfTime.cause, LossCause::TimedOut);
  EXPECT_FALSE(outOfTime.seconds);

  RunRecord unloadable;
  unloadable.err = "tunnelcrown: Nowhere.level: cannot be read (missing or not permitted)\n\n";
  unloadable.status = 1;
  PlayOutcome failed = ReadPlayOutcome(unloadable);
  EXPECT_TRUE(failed.failed);
  EXPECT_FALSE(failed.won);
  // The run's error output becomes the reason, without its trailing newlines, so it fits into one
  // row.
  EXPECT_EQ(failed.how, "tunnelcrown: Nowhere.level: cannot be read (missing or not permitted)");

  RunRecord crashed;
  crashed.out = "Level 1 RoomOne: won after 8.3 s (took the crown";  // cut off mid-line
  // Because signalled is set, the status is read as a signal number and not as an exit code. The
  // cut-off "won" line has no closing bracket and must not count as a win.
  crashed.status = 11;
  crashed.signalled = true;
  EXPECT_EQ(ReadPlayOutcome(crashed).how, "the run was ended by signal 11");
}

// The values follow the order of PlayOutcome's fields: won, seconds, how, cause, failed, lostAt. A
// new field in between would shift them in all four helpers.
PlayOutcome Won(double seconds) { return {true, seconds, "took the crown", LossCause::Other, false, std::nullopt}; }
PlayOutcome Lost(double seconds, LossCause cause) { return {false, seconds, "", cause, false, std::nullopt}; }
PlayOutcome TimedOut() { return {false, std::nullopt, "timed out", LossCause::TimedOut, false, std::nullopt}; }
// Differs from a timed-out play in its failed flag, which is what MarkUnplayable goes by; the
// cause Other is where it is counted if the level keeps its row.
PlayOutcome Failed(const std::string& why) { return {false, std::nullopt, why, LossCause::Other, true, std::nullopt}; }

TEST(LevelSummary, TimesCountDecidedPlaysOnlyAndLossesGoUnderTheirCause) {
  // The decided times sort to 8.6, 9.1, 10.0 and 12.0. With an even number the median is the mean
  // of the middle two, 9.55. The timed-out play adds to plays and losses but not to the times.
  LevelSummary summary =
      Summarize({Won(12.0), Lost(8.6, LossCause::RivalPush), TimedOut(), Won(9.1), Lost(10.0, LossCause::RivalPush)});
  EXPECT_EQ(summary.plays, 5);
  EXPECT_EQ(summary.wins, 2);
  EXPECT_DOUBLE_EQ(*summary.medianSeconds, (9.1 + 10.0) / 2);
  EXPECT_DOUBLE_EQ(*summary.slowestSeconds, 12.0);
  // The losses are an array indexed by the cause's enum value.
  EXPECT_EQ(summary.losses[static_cast<size_t>(LossCause::RivalPush)], 2);
  EXPECT_EQ(summary.losses[static_cast<size_t>(LossCause::TimedOut)], 1);

  // Given out of order, so the middle element is right only after sorting.
  EXPECT_DOUBLE_EQ(*Summarize({Won(3), Won(1), Won(2)}).medianSeconds, 2);
  // With no decided play both times stay empty, rather than zero.
  LevelSummary undecided = Summarize({TimedOut()});
  EXPECT_FALSE(undecided.medianSeconds);
  EXPECT_FALSE(undecided.slowestSeconds);
}

TEST(LevelSummary, ALevelWhosePlaysAllFailedIsOneMessage) {
  // The two messages differ, to show that the first failure is the one kept.
  LevelRow broken{"Broken", {}, "", {Failed("tunnelcrown: Broken.json: bad"), Failed("tunnelcrown: again")}};
  MarkUnplayable(broken);
  EXPECT_EQ(broken.error, "tunnelcrown: Broken.json: bad");

  // One play that ran is enough for a row: the failed one is a loss like any other.
  LevelRow shaky{"Shaky", {}, "", {Failed("crashed"), Won(4)}};
  MarkUnplayable(shaky);
  EXPECT_EQ(shaky.error, "");
  EXPECT_EQ(Summarize(shaky.plays).losses[static_cast<size_t>(LossCause::Other)], 1);
}

// One row for each form a level can take: everything known, an error in place of facts and plays,
// and unknown ground and rooms with mixed results. Arena has one win in four plays and decided
// times of 12.5, 20 and 30, so its median is 20 and its slowest 30.
std::vector<LevelRow> SampleRows() {
  LevelFacts tutorial{"Sand", 1, 0, 0};
  LevelFacts arena{"", std::nullopt, 2, 1};
  return {
      {"Tutorial", tutorial, "", {Won(8.6), Won(9.1), Won(8.0)}},
      {"Missing", {}, "levels/Missing.level: cannot be read (missing or not permitted)", {}},
      {"Arena",
       arena,
       "",
       {Lost(12.5, LossCause::RivalPush), Won(20.0), Lost(30.0, LossCause::RivalCrown), TimedOut()}},
  };
}

TEST(LevelReportFormat, TableHasOneAlignedLineALevelAndAnErrorRowSaysWhy) {
  // Columns are as wide as their longest cell plus two spaces, and lines have no trailing spaces.
  // The error text starts in the ground column but does not widen it. A dash stands for an unknown
  // ground or room count.
  const std::string expected =
      "level     ground  rooms  rivals  monsters  win rate    median  slowest  rival push  rival crown  monster  "
      "trap  arrow  shut in  timed out  other\n"
      "Tutorial  Sand    1      0       0         100% (3/3)  8.6 s   9.1 s    0           0            0        "
      "0     0      0        0          0\n"
      "Missing   levels/Missing.level: cannot be read (missing or not permitted)\n"
      "Arena     -       -      2       1         25% (1/4)   20.0 s  30.0 s   1           1            0        "
      "0     0      0        1          0\n";
  EXPECT_EQ(FormatTable(SampleRows()), expected);
}

TEST(LevelReportFormat, JsonHoldsTheSameWithNullForWhatIsNotKnown) {
  // The number of seeds is passed in, not counted from the rows: Arena has four plays here.
  nlohmann::ordered_json report = ReportJson(SampleRows(), 3);
  EXPECT_EQ(report["seeds"], 3);
  ASSERT_EQ(report["levels"].size(), 3u);
  const nlohmann::ordered_json& tutorial = report["levels"][0];
  EXPECT_EQ(tutorial["level"], "Tutorial");
  EXPECT_EQ(tutorial["ground"], "Sand");
  EXPECT_EQ(tutorial["rooms"], 1);
  EXPECT_EQ(tutorial["plays"], 3);
  EXPECT_EQ(tutorial["wins"], 3);
  EXPECT_EQ(tutorial["winRate"], 1.0);
  EXPECT_EQ(tutorial["medianSeconds"], 8.6);
  EXPECT_EQ(tutorial["slowestSeconds"], 9.1);
  // An error row holds these two keys and nothing else. Objects of ordered_json compare in order,
  // so the order of the keys is checked as well.
  EXPECT_EQ(
      report["levels"][1],
      nlohmann::ordered_json::parse(
          R"json({"level": "Missing", "error": "levels/Missing.level: cannot be read (missing or not permitted)"})json"));
  const nlohmann::ordered_json& arena = report["levels"][2];
  EXPECT_TRUE(arena["ground"].is_null());
  EXPECT_TRUE(arena["rooms"].is_null());
  EXPECT_EQ(arena["winRate"], 0.25);
  EXPECT_EQ(arena["medianSeconds"], 20.0);  // of 12.5, 20 and 30: a timed-out play has no time
  EXPECT_EQ(arena["losses"], nlohmann::ordered_json::parse(R"({"rival push": 1, "rival crown": 1, "monster": 0,
      "trap": 0, "arrow": 0, "shut in": 0, "timed out": 1, "other": 0})"));
}

// A median of two plays can fall on a twentieth (14.45 s): the table and the JSON say the same tenth.
TEST(LevelReportFormat, TableAndJsonRoundAMedianAlike) {
  // The medians are 14.45, 0.15 and 20.35. Binary numbers cannot hold these exactly, so rounding
  // them in two different ways could give two different tenths.
  for (auto [first, second] : {std::pair{14.4, 14.5}, std::pair{0.1, 0.2}, std::pair{20.3, 20.4}}) {
    std::vector<LevelRow> rows{{"Even", LevelFacts{"Sand", 1, 0, 0}, "", {Won(first), Won(second)}}};
    double tenths = ReportJson(rows, 2)["levels"][0]["medianSeconds"];
    char shown[16];
    // The space in front keeps a short number from matching the tail of a longer one, as "4.5 s"
    // would in "14.5 s".
    std::snprintf(shown, sizeof shown, " %.1f s ", tenths);
    EXPECT_NE(FormatTable(rows).find(shown), std::string::npos) << FormatTable(rows) << " has not" << shown;
  }
}

}  // namespace
}  // namespace tc
