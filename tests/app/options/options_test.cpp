// The command line: every option read, and every wrong value refused with exit code 2.
#include <gtest/gtest.h>

#include "app/options.h"

namespace tc {
namespace {

// Takes a braced list so a test can write its arguments inline. The vector holds only views, which
// is enough here because the arguments are string literals and outlive the call.
ParsedOptions Parse(std::initializer_list<std::string_view> args) {
  return ParseOptions(std::vector<std::string_view>(args));
}

TEST(Options, DefaultsWithoutArguments) {
  ParsedOptions parsed = Parse({});
  // With no exit code the options are there to be used, so the tests below check this before they
  // read any values.
  EXPECT_FALSE(parsed.exitCode);
  EXPECT_FALSE(parsed.options.headless);
  EXPECT_EQ(parsed.options.scene, "Boot");
  EXPECT_EQ(parsed.options.seed, 1u);
  EXPECT_FALSE(parsed.options.frames);
  EXPECT_FALSE(parsed.options.levels);
  EXPECT_TRUE(parsed.options.screenshot.empty());
  EXPECT_TRUE(parsed.options.publisher);
  EXPECT_TRUE(parsed.options.effects);
}

TEST(Options, ReadsEveryOptionInBothForms) {
  // Both spellings are mixed on purpose: "--seed", "42" as two arguments, "--scene=Sandbox" as
  // one. "some dir" must survive its space, and --at needs the --screenshot beside it, as it is
  // refused alone.
  ParsedOptions parsed =
      Parse({"--headless", "--autoplay", "--seed", "42", "--scene=Sandbox", "--levels", "3", "--frames=120",
             "--data-dir", "some dir", "--screenshot", "shot.png", "--at", "2.5", "--no-publisher", "--no-effects"});
  ASSERT_FALSE(parsed.exitCode) << parsed.message;
  const AppOptions& o = parsed.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autoplay);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.scene, "Sandbox");
  EXPECT_EQ(o.levels, 3);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.dataFolder, "some dir");
  EXPECT_EQ(o.screenshot, "shot.png");
  EXPECT_DOUBLE_EQ(o.screenshotAt, 2.5);
  // These two are on by default, so false here proves that the --no- switches were read.
  EXPECT_FALSE(o.publisher);
  EXPECT_FALSE(o.effects);
}

TEST(Options, ReadsTheReplayOptions) {
  // 0.25 is the lowest speed accepted, so this also checks that the range includes its lower end.
  // --record may go together with --replay, whereas --autoplay may not.
  ParsedOptions parsed = Parse({"--replay", "run.tcr", "--speed=0.25", "--any-version", "--record", "again.tcr"});
  ASSERT_FALSE(parsed.exitCode) << parsed.message;
  EXPECT_EQ(parsed.options.replay, "run.tcr");
  EXPECT_DOUBLE_EQ(parsed.options.speed, 0.25);
  EXPECT_TRUE(parsed.options.anyVersion);
  EXPECT_EQ(parsed.options.record, "again.tcr");
}

TEST(Options, TheBotIsThePerfectOneUnlessAskedFor) {
  EXPECT_EQ(Parse({"--autoplay"}).options.bot, BotKind::Perfect);
  // --bot comes before the --autoplay it depends on, so whether --autoplay is missing can only be
  // judged once all the arguments are read.
  ParsedOptions human = Parse({"--bot=human", "--autoplay"});
  ASSERT_FALSE(human.exitCode) << human.message;
  EXPECT_EQ(human.options.bot, BotKind::Human);
  EXPECT_EQ(Parse({"--autoplay", "--bot", "perfect"}).options.bot, BotKind::Perfect);
}

TEST(Options, AValueThatStartsWithADashIsTakenWhenJoinedToItsOption) {
  // Given as two arguments, a value like this would be taken for a forgotten one and refused, as
  // "--scene", "--data-dir" is below.
  ParsedOptions parsed = Parse({"--scene=--odd.level"});
  ASSERT_FALSE(parsed.exitCode) << parsed.message;
  EXPECT_EQ(parsed.options.scene, "--odd.level");
}

TEST(Options, LaterValueWins) {
  // The first value equals the default seed of 1, so only the later one can give 7.
  ParsedOptions parsed = Parse({"--seed", "1", "--seed", "7"});
  EXPECT_EQ(parsed.options.seed, 7u);
}

TEST(Options, HelpAndVersionEndAtOnceWithSuccess) {
  // Help comes last here, after a valid option, and still ends the run with 0.
  ParsedOptions help = Parse({"--frames", "3", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--screenshot FILE"), std::string::npos);
  ParsedOptions version = Parse({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
  // the version itself open.
  EXPECT_EQ(version.message.rfind("tunnelcrown ", 0), 0u);
}

// `expected` is a part of the message, not all of it, so a row can give just the telling words,
// such as "not '12x'".
struct BadCase {
  std::vector<std::string_view> args;
  std::string expected;
};

TEST(Options, WrongValuesGetOneClearMessageAndExitCodeTwo) {
  // A dash alone does not make an argument an option: "-1" after --frames is refused as a number,
  // while "-h" after --trace is named as an option. The 23-digit seed is too big for 64 bits and
  // must be refused, not wrapped. "nan" compares false with both ends of a range, so a check for
  // "below 0 or above 3600" would let it through. The rows with no-such-folder rely on the working
  // directory having no folder of that name.
  const BadCase cases[] = {
      {{"--frames", "ten"}, "--frames needs a whole number of 0 or more, not 'ten'"},
      {{"--frames", "-1"}, "--frames needs a whole number of 0 or more, not '-1'"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--seed", "-5"}, "--seed needs a whole number of 0 or more, not '-5'"},
      {{"--seed", "99999999999999999999999"}, "--seed needs a whole number"},
      {{"--levels", "0"}, "--levels needs a whole number of 1 or more, not '0'"},
      {{"--at", "soon", "--screenshot", "a.png"}, "--at needs a number of seconds from 0 to 3600, not 'soon'"},
      {{"--screenshot", "a.png", "--at", "1e300"}, "not '1e300'"},
      {{"--screenshot", "a.png", "--at", "-1"}, "not '-1'"},
      {{"--screenshot", "a.png", "--at", "nan"}, "not 'nan'"},
      {{"--at", "1"}, "--at says when to take a --screenshot, which is missing"},
      {{"--scene", ""}, "--scene needs a non-empty value"},
      {{"--data-dir="}, "--data-dir needs a non-empty value"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"Sandbox"}, "unknown option 'Sandbox'"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      // A forgotten value is named, not the next option taken for it.
      {{"--scene", "--data-dir", "X"}, "--scene needs a value, not the option '--data-dir'"},
      {{"--trace", "-h"}, "--trace needs a value, not the option '-h'"},
      // Every file the run writes is refused alike before the run when its folder is missing.
      {{"--trace", "no-such-folder/t.jsonl"}, "--trace writes into the folder 'no-such-folder', which does not exist"},
      {{"--audio-out", "no-such-folder/a.wav"}, "--audio-out writes into the folder 'no-such-folder'"},
      {{"--screenshot", "no-such-folder/s.png"}, "--screenshot writes into the folder 'no-such-folder'"},
      {{"--map", "no-such-folder/m.png"}, "--map writes into the folder 'no-such-folder'"},
      {{"--map", "."}, "--map names the folder '.'; it needs a file"},
      {{"--record", "no-such-folder/r.tcr"}, "--record writes into the folder 'no-such-folder'"},
      {{"--record", "--replay", "r.tcr"}, "--record needs a value, not the option '--replay'"},
      {{"--replay", "r.tcr", "--speed", "5"}, "--speed needs a number from 0.25 to 4, not '5'"},
      {{"--speed", "2"}, "--speed sets the pace of a --replay, which is missing"},
      {{"--replay", "r.tcr", "--autoplay"}, "the bot cannot play as well"},
      {{"--autoplay", "--bot", "Human"}, "--bot needs human or perfect, not 'Human'"},
      {{"--autoplay", "--bot="}, "--bot needs human or perfect, not ''"},
      {{"--bot", "human"}, "--bot chooses who plays with --autoplay, which is missing"},
  };
  for (const BadCase& c : cases) {
    ParsedOptions parsed = ParseOptions(c.args);
    // The first argument labels a failing row; the check for empty is needed because front() on an
    // empty vector is undefined.
    std::string shown = c.args.empty() ? "" : std::string(c.args.front());
    // A wrong exit code stops the whole test, leaving later rows untried, while a wrong message
    // below is reported and the loop goes on.
    ASSERT_EQ(parsed.exitCode, 2) << shown;
    EXPECT_NE(parsed.message.find(c.expected), std::string::npos) << shown << " gave: " << parsed.message;
    // One message, not the whole usage text.
    EXPECT_EQ(parsed.message.find("usage:"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace tc
