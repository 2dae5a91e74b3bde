// level-report's command line: every good form is understood, and every mistake gets one message
// and exit code 2 before anything is played.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/level-report/report_command.h"
#include "tools/level-report/report_options.h"

namespace tc {
namespace {

// Passes argument lists to ParseReportOptions and compares the options, or the exit code and
// message, that come back. The number of cores is a parameter, fixed here at 6, so the default for
// --jobs does not depend on the machine running the test. An empty exit code means the command
// goes on to its work; a set one ends it. The last test takes the same path through
// LevelReportCommand, to see which stream the text goes to.
constexpr int kCores = 6;

// A command line and the options it must give. Fields that the arguments do not mention hold the
// defaults: 20 seeds, one job for each core, no JSON and no levels.
struct GoodCase {
  std::vector<std::string_view> args;
  int seeds;
  int jobs;
  bool json;
  std::vector<std::string> levels;
};

TEST(ReportOptions, GoodCommandLinesAreUnderstood) {
  // Values may follow a space or an equals sign, options may stand after level names, and the
  // upper bounds 10000 and 256 are themselves allowed. After "--" everything is a level name, so
  // the last "--json" is a level and the JSON option stays off.
  const std::vector<GoodCase> cases = {
      {{}, 20, kCores, false, {}},
      {{"--seeds", "3", "--jobs", "2"}, 3, 2, false, {}},
      {{"--seeds=7", "--jobs=1", "--json"}, 7, 1, true, {}},
      {{"RoomOne", "--json", "Tutorial"}, 20, kCores, true, {"RoomOne", "Tutorial"}},
      {{"assets/levels/RoomOne.level", "--seeds", "10000"}, 10000, kCores, false, {"assets/levels/RoomOne.level"}},
      {{"--jobs", "256", "--", "--json"}, 20, 256, false, {"--json"}},
  };
  for (const GoodCase& good : cases) {
    ParsedReportOptions parsed = ParseReportOptions(good.args, kCores);
    // front() must not be called on an empty list, and the first case has no arguments.
    std::string shown = good.args.empty() ? "(none)" : std::string(good.args.front());
    ASSERT_FALSE(parsed.exitCode) << shown << ": " << parsed.message;
    EXPECT_EQ(parsed.options.seeds, good.seeds) << shown;
    EXPECT_EQ(parsed.options.jobs, good.jobs) << shown;
    EXPECT_EQ(parsed.options.json, good.json) << shown;
    EXPECT_EQ(parsed.options.levels, good.levels) << shown;
  }
  // Pictures go to a file of a known kind in a folder that exists, and to a folder that is made.
  ParsedReportOptions pictures = ParseReportOptions({"--chart", "curve.SVG", "--heatmap=maps/"}, kCores);
  ASSERT_FALSE(pictures.exitCode) << pictures.message;
  EXPECT_EQ(pictures.options.chart, "curve.SVG");
  EXPECT_EQ(pictures.options.heatmaps, "maps/");
  // More cores than plays can usefully share still gives a --jobs default within bounds.
  EXPECT_EQ(ParseReportOptions({}, 1000).options.jobs, 256);
  // A count of zero, which the standard library gives when it cannot tell the number of cores,
  // still leaves one job to play with.
  EXPECT_EQ(ParseReportOptions({}, 0).options.jobs, 1);
}

TEST(ReportOptions, TheHumanBotPlaysUnlessThePerfectOneIsAskedFor) {
  EXPECT_EQ(ParseReportOptions({}, kCores).options.bot, BotKind::Human);
  EXPECT_EQ(ParseReportOptions({"--bot", "perfect"}, kCores).options.bot, BotKind::Perfect);
  EXPECT_EQ(ParseReportOptions({"--bot=human", "RoomOne"}, kCores).options.bot, BotKind::Human);
}

TEST(ReportOptions, MistakesGetOneMessageAndExitCodeTwo) {
  // A number must be the whole argument, so "2.5" is not read as 2. The one with twenty nines is
  // too large for 64 bits and still gets the range message. "--jobs=" has an empty value while
  // "--jobs" has none, so their messages differ. "/dev/null" exists but is not a folder, unlike
  // "/nonexistent/maps", whose parent is missing.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--seeds", "0"}, "--seeds needs a whole number from 1 to 10000, not '0'"},
      {{"--seeds", "-3"}, "--seeds needs a whole number from 1 to 10000, not '-3'"},
      {{"--seeds", "2.5"}, "--seeds needs a whole number from 1 to 10000, not '2.5'"},
      {{"--seeds=10001"}, "--seeds needs a whole number from 1 to 10000, not '10001'"},
      {{"--seeds", "99999999999999999999"}, "not '99999999999999999999'"},
      {{"--jobs", "many"}, "--jobs needs a whole number from 1 to 256, not 'many'"},
      {{"--jobs="}, "--jobs needs a whole number from 1 to 256, not ''"},
      {{"--jobs"}, "--jobs needs a value"},
      {{"--json=yes"}, "option '--json' takes no value"},
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"-j", "2"}, "unknown option '-j'"},
      {{"RoomOne", ""}, "a level name cannot be empty"},
      {{"--chart", "balance.jpg"}, "--chart needs a .png or .svg file, not 'balance.jpg'"},
      {{"--chart", "balance"}, "--chart needs a .png or .svg file, not 'balance'"},
      {{"--chart=/nonexistent/balance.png"}, "--chart cannot write into the folder '/nonexistent'"},
      {{"--chart"}, "--chart needs a value"},
      {{"--heatmap", "/nonexistent/maps"}, "--heatmap cannot write into '/nonexistent/maps'"},
      {{"--heatmap", "/dev/null"}, "--heatmap names '/dev/null', which is not a folder"},
      {{"--heatmap="}, "--heatmap needs a folder"},
      {{"--bot", "robot"}, "--bot needs human or perfect, not 'robot'"},
      {{"--bot"}, "--bot needs a value"},
  };
  for (const auto& [args, wanted] : cases) {
    ParsedReportOptions parsed = ParseReportOptions(args, kCores);
    // Stops at the first case with another result, since the message means nothing if the
    // arguments were accepted.
    ASSERT_EQ(parsed.exitCode, 2) << wanted;
    EXPECT_TRUE(parsed.message.starts_with("level-report: ")) << parsed.message;
    EXPECT_NE(parsed.message.find(wanted), std::string::npos) << parsed.message;
    // Each message also points to the help.
    EXPECT_NE(parsed.message.find("level-report --help"), std::string::npos) << parsed.message;
  }
}

TEST(ReportOptions, TheCommandStopsAtAMistakeAndAnswersHelpOnStandardOutput) {
  // A game that is not there is never reached: the command line is read first.
  ReportSetting setting;
  setting.game = "/nonexistent/tunnelcrown";
  std::ostringstream out;
  std::ostringstream err;
  // The missing game alone would give 1, so a 2 shows that the arguments were judged first.
  EXPECT_EQ(LevelReportCommand({"--seeds", "none"}, setting, out, err), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_NE(err.str().find("--seeds needs"), std::string::npos) << err.str();

  // Fresh streams, as err still holds the message from the call before.
  std::ostringstream helpOut;
  std::ostringstream helpErr;
  // Help needs no game, so the missing one does not change the exit code.
  EXPECT_EQ(LevelReportCommand({"--help"}, setting, helpOut, helpErr), 0);
  EXPECT_TRUE(helpOut.str().starts_with("usage: level-report")) << helpOut.str();
  EXPECT_EQ(helpErr.str(), "");
}

}  // namespace
}  // namespace tc
