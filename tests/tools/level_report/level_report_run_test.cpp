// level-report end to end: the real tool plays a real level in real game processes, and a level
// that cannot be loaded is one row with its message while the report goes on.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/temp_folder.h"
#include "tests/tools/tool_run.h"
#include "tools/level-report/play_pool.h"
#include "tools/level-report/report_command.h"

namespace tc {
namespace {

TEST(LevelReportRun, PlaysEachSeedOfALevelAndReportsTheUnloadableOneInItsRow) {
  TempFolder folder;
  ToolResult result = RunTool("level-report", "--seeds 2 --jobs 2 --json RoomOne NoSuchLevel", folder / "err.txt");
  // One level could not be played: the report is whole, and the exit code says so.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // No progress bar when the error output is not a terminal.
  EXPECT_EQ(result.err, "");
  nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["seeds"], 2);
  ASSERT_EQ(report["levels"].size(), 2u);

  const nlohmann::json& roomOne = report["levels"][0];
  EXPECT_EQ(roomOne["level"], "RoomOne");
  EXPECT_FALSE(roomOne.contains("error")) << roomOne.dump();
  EXPECT_EQ(roomOne["ground"], "Sand");
  EXPECT_EQ(roomOne["rooms"], 1);
  EXPECT_EQ(roomOne["rivals"], 0);
  EXPECT_EQ(roomOne["monsters"], 0);
  EXPECT_EQ(roomOne["plays"], 2);
  int losses = 0;
  for (const auto& [cause, count] : roomOne["losses"].items()) losses += count.get<int>();
  EXPECT_EQ(roomOne["wins"].get<int>() + losses, 2) << roomOne.dump();
  // The bot decides this level well inside its time, so both plays have a time.
  EXPECT_EQ(roomOne["losses"]["timed out"], 0) << roomOne.dump();
  EXPECT_GT(roomOne["medianSeconds"].get<double>(), 0);
  EXPECT_GE(roomOne["slowestSeconds"].get<double>(), roomOne["medianSeconds"].get<double>());

  const nlohmann::json& missing = report["levels"][1];
  EXPECT_EQ(missing["level"], "NoSuchLevel");
  EXPECT_NE(missing["error"].get<std::string>().find("NoSuchLevel.json: cannot be read"), std::string::npos)
      << missing.dump();
}

TEST(LevelReportRun, WithoutAGameToRunEveryPlayFailsWithTheReasonAndNothingHangs) {
  PlayPool pool("/nonexistent/tunnelcrown", 2);
  std::vector<size_t> progress;
  std::vector<RunRecord> records = pool.Play({{"RoomOne", 1}, {"RoomOne", 2}, {"Tutorial", 1}},
                                             [&](size_t ended, size_t) { progress.push_back(ended); });
  ASSERT_EQ(records.size(), 3u);
  for (const RunRecord& record : records) {
    PlayOutcome outcome = ReadPlayOutcome(record);
    EXPECT_TRUE(outcome.failed);
    EXPECT_NE(outcome.how.find("cannot start /nonexistent/tunnelcrown"), std::string::npos) << outcome.how;
  }
  EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 3}));

  // The command says so once, before reading or playing anything.
  ReportSetting setting;
  setting.game = "/nonexistent/tunnelcrown";
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(LevelReportCommand({"RoomOne"}, setting, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "level-report: the game is not at /nonexistent/tunnelcrown (build it first)\n");
}

}  // namespace
}  // namespace tc
