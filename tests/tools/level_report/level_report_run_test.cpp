// level-report end to end: the real tool plays a real level in real game processes, and a level
// that cannot be loaded is one row with its message while the report goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/temp_folder.h"
#include "tests/tools/tool_run.h"
#include "tools/level-report/play_outcome.h"
#include "tools/level-report/play_pool.h"
#include "tools/level-report/report_command.h"

namespace tc {
namespace {

// Runs the built tools as child processes and checks their exit codes, both output streams and the
// files they leave. Two further checks call PlayPool and LevelReportCommand directly with a game
// path that does not exist. Levels are either named from the game's assets or written into a
// temporary folder and passed by path. The exit codes keep three outcomes apart: 0 for a complete
// report even when plays were lost, 1 when a level or the game cannot be run or drawn, and 2 for a
// command line that is refused.
TEST(LevelReportRun, PlaysEachSeedOfALevelAndReportsTheUnloadableOneInItsRow) {
  TempFolder folder;
  ToolResult result = RunTool("level-report", "--seeds 2 --jobs 2 --json RoomOne NoSuchLevel", folder / "err.txt");
  // One level could not be played: the report is whole, and the exit code says so.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  // No progress bar when the error output is not a terminal.
  EXPECT_EQ(result.err, "");
  nlohmann::json report = nlohmann::json::parse(result.out);
  EXPECT_EQ(report["bot"], "human");
  EXPECT_EQ(report["seeds"], 2);
  // Stops here on a wrong size, since the lines below index both rows. They follow the order of
  // the command line.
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
  // Every play ends as a win or under one cause, so the wins and the losses of all causes add up
  // to the two seeds.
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

// Three plays for two jobs, so one play has to wait for a job to come free even though every start
// fails.
TEST(LevelReportRun, WithoutAGameToRunEveryPlayFailsWithTheReasonAndNothingHangs) {
  PlayPool pool("/nonexistent/tunnelcrown", 2);
  std::vector<size_t> progress;
  std::vector<RunRecord> records = pool.Play({{"RoomOne", 1}, {"RoomOne", 2}, {"Tutorial", 1}},
                                             [&](size_t ended, size_t) { progress.push_back(ended); });
  // A play that could not start still yields a record, so the result has one for each play asked
  // for.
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
  // The result is 1 and not 2: the command line is good, but the game it needs is absent.
  EXPECT_EQ(LevelReportCommand({"RoomOne"}, setting, out, err), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "level-report: the game is not at /nonexistent/tunnelcrown (build it first)\n");
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// A much stronger rival beside the player on a short way to the crown: a level the bot loses.
constexpr const char* kRivalAhead =
    "rivals: 9\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#.....#\n"
    "#_PR__#\n"
    "#######\n";

TEST(LevelReportRun, EveryLostPlayIsKeptAsAReplayThatPlaysTheLossAgain) {
  TempFolder folder;
  std::filesystem::path map = folder / "RivalAhead.level";
  // The stream is a temporary, closed at the end of this statement, so the whole map is on disk
  // before the tool starts.
  std::ofstream(map) << kRivalAhead;
  // The tool does not make this folder itself: --keep-losses refuses one that does not exist.
  std::filesystem::create_directories(folder / "losses");
  ToolResult result = RunTool("level-report",
                              // The perfect bot, which loses this level with both seeds; a person wins it now and then.
                              "--seeds 2 --jobs 2 --bot perfect --json --keep-losses " + (folder / "losses").string() +
                                  " " + map.string() + " Tutorial",
                              folder / "err.txt");
  // Losing is a normal result of a play, so the exit code stays 0.
  ASSERT_EQ(result.exitCode, 0) << result.err;
  nlohmann::json report = nlohmann::json::parse(result.out);
  int lost = report["levels"][0]["plays"].get<int>() - report["levels"][0]["wins"].get<int>();
  // With no loss there would be no replay to look at, and kept[0] below needs at least one.
  ASSERT_GE(lost, 1) << report.dump();
  EXPECT_EQ(report["levels"][1]["wins"], 2) << "the tutorial is won, and keeps nothing";
  std::vector<std::string> kept;
  for (const auto& entry : std::filesystem::directory_iterator(folder / "losses"))
    kept.push_back(entry.path().filename().string());
  // A directory iterator gives names in no set order; sorting makes kept[0] the same file on every
  // run.
  std::sort(kept.begin(), kept.end());
  // One file for each lost play. As the tutorial was won with both seeds, a file kept for a won
  // play would make the count too high.
  ASSERT_EQ(kept.size(), static_cast<size_t>(lost)) << result.err;
  for (const std::string& name : kept) {
    EXPECT_TRUE(name.starts_with("RivalAhead-seed") && name.ends_with(".tcr")) << name;
    // The name ends with the cause of the loss, written with a dash: "rival crown" in the report
    // is "rival-crown" here. The rival can win either way on this map, so both are accepted.
    EXPECT_TRUE(name.find("-rival-crown.tcr") != std::string::npos || name.find("-rival-push.tcr") != std::string::npos)
        << name;
  }
  EXPECT_NE(result.err.find("kept the replays of " + std::to_string(lost) + " lost plays"), std::string::npos)
      << result.err;

  // Watched again, the play is lost again.
  ToolResult replayed =
      RunTool("tunnelcrown", "--headless --replay " + (folder / "losses" / kept[0]).string(), folder / "err.txt");
  // The replay ran to its end, which is success for the game even though the level in it is lost.
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  EXPECT_NE(replayed.out.find(": lost after "), std::string::npos) << replayed.out;
}

TEST(LevelReportRun, ALostPlaysTraceSaysWhereThePlayerStoodAndThePicturesAreDrawnAfterThePlays) {
  TempFolder folder;
  std::filesystem::path map = folder / "RivalAhead.level";
  std::ofstream(map) << kRivalAhead;
  // Plays the level with the game itself, not through the report, to get a real trace for
  // LossPosition.
  ToolResult played = RunTool(
      "tunnelcrown",
      "--headless --autoplay --levels 1 --scene " + map.string() + " --trace " + (folder / "trace.jsonl").string(),
      folder / "err.txt");
  // Must be a loss, since LossPosition finds nothing in the trace of a won level.
  ASSERT_NE(played.out.find(": lost after "), std::string::npos) << played.out << played.err;
  std::optional<Vec3> lostAt = LossPosition(ReadFile(folder / "trace.jsonl"));
  ASSERT_TRUE(lostAt);
  // Inside the map's seven by eight cells of two units each.
  EXPECT_LT(std::max(std::abs(lostAt->x), std::abs(lostAt->z)), 40.0f);

  // The chart is asked for as SVG because that is text, so the level's label can be searched for
  // in the file.
  ToolResult result = RunTool("level-report",
                              "--seeds 1 --chart " + (folder / "curve.svg").string() + " --heatmap " +
                                  (folder / "maps").string() + " " + map.string(),
                              folder / "err.txt");
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(ReadFile(folder / "curve.svg").find(">1 RivalAhead<"), std::string::npos);
  // The test did not make the "maps" folder: the tool creates it and names the picture after the
  // level file without its ending.
  EXPECT_TRUE(std::filesystem::exists(folder / "maps" / "RivalAhead.png")) << result.err;
  EXPECT_NE(result.err.find("wrote 1 heatmap in"), std::string::npos) << result.err;
}

TEST(LevelReportRun, TheTableSaysFirstWhichBotPlayed) {
  TempFolder folder;
  ToolResult result = RunTool("level-report", "--seeds 1 --bot perfect Tutorial", folder / "err.txt");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The seeds are shown as a range from 1, so a single seed reads "1 to 1". The table's heading
  // follows on the next line.
  EXPECT_TRUE(result.out.starts_with("bot: perfect, seeds 1 to 1\nlevel ")) << result.out;
}

TEST(LevelReportRun, AFolderForLossesThatDoesNotExistIsRefusedBeforeAnyPlay) {
  TempFolder folder;
  ToolResult result =
      RunTool("level-report", "--keep-losses " + (folder / "nowhere").string() + " Tutorial", folder / "err.txt");
  // Treated as a mistake on the command line, so it gives 2 and not 1.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.err.find("--keep-losses needs a folder that exists"), std::string::npos) << result.err;
}

TEST(LevelReportRun, APictureThatCannotBeWrittenIsRefusedBeforeAnyPlay) {
  TempFolder folder;
  // The .gif goes into a folder that exists, so its ending is the sole reason to refuse it. For
  // --heatmap it is the parent "nowhere" that is missing; a missing last folder alone would be
  // created.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--chart " + (folder / "nowhere" / "curve.png").string(), "--chart cannot write into the folder"},
      {"--chart " + (folder / "curve.gif").string(), "--chart needs a .png or .svg file"},
      {"--heatmap " + (folder / "nowhere" / "maps").string(), "--heatmap cannot write into"},
  };
  for (const auto& [option, wanted] : cases) {
    ToolResult result = RunTool("level-report", option + " Tutorial", folder / "err.txt");
    EXPECT_EQ(result.exitCode, 2) << option;
    // No part of a table was printed.
    EXPECT_EQ(result.out, "") << option;
    EXPECT_NE(result.err.find(wanted), std::string::npos) << result.err;
  }
}

TEST(LevelReportRun, HeatmapsWhereNothingCanRenderAreRefusedBeforeAnyPlay) {
  TempFolder folder;
  // No video driver of that name: the game's renderer cannot start.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // Copied into a string because the setenv below may invalidate the pointer that getenv returned.
  std::optional<std::string> before = driver ? std::optional<std::string>(driver) : std::nullopt;
  // Child processes inherit the environment, so setting it here reaches the tool. The 1 replaces a
  // value that is already there.
  setenv("SDL_VIDEODRIVER", "none-such", 1);
  ToolResult result =
      RunTool("level-report", "--heatmap " + (folder / "maps").string() + " Tutorial", folder / "err.txt");
  // Put back right after the run, or later tests in this process would start their games with the
  // broken driver. A variable that was unset is removed again, as an empty value is not the same
  // as none.
  if (before) {
    setenv("SDL_VIDEODRIVER", before->c_str(), 1);
  } else {
    unsetenv("SDL_VIDEODRIVER");
  }
  // The options are valid but the machine cannot draw, so the result is 1 where a refused option
  // gives 2.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("level-report: cannot draw pictures: cannot render off screen"), std::string::npos)
      << result.err;
  // The check for a renderer comes before the folder is made, so nothing is left behind.
  EXPECT_FALSE(std::filesystem::exists(folder / "maps"));
}

}  // namespace
}  // namespace tc
