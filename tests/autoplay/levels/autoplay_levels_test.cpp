// End to end: the bot plays the first levels of the cycle from the boot scene, as a player would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "autoplay/level_session.h"
#include "engine/platform/key_value_store.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr double kMaxSecondsPerLevel = 150;

// A file that is missing or can't be opened gives an empty string, not a failure, so callers must
// check for emptiness themselves.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream stream(file);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// Holds copies of the results, so they can be checked after the runner that produced them is gone.
struct PlayedRun {
  std::vector<LevelOutcome> outcomes;
  std::string journal;
  std::int32_t storedLevel = 0;
  std::int32_t storedMoney = 0;
};

PlayedRun PlayFromBoot(const std::filesystem::path& dataFolder, int levels, std::uint64_t seed) {
  RunnerOptions options;
  options.dataFolder = dataFolder;
  options.seed = seed;
  // The inner block destroys the session and runner before the journal is read below; the store
  // belongs to the runner, so its values are taken inside.
  PlayedRun run;
  {
    HeadlessRunner runner(options);
    std::string error;
    EXPECT_TRUE(runner.LoadScene("Boot", &error)) << error;
    LevelSession session(runner);
    run.outcomes = session.Play(levels, kMaxSecondsPerLevel);
    run.storedLevel = runner.GetPlatform().Store().GetInt("Level");
    run.storedMoney = runner.GetPlatform().Store().GetInt("Money");
  }
  run.journal = ReadText(dataFolder / "events.jsonl");
  return run;
}

TEST(AutoplayLevels, TutorialAndFirstRoomAreWonAndPaid) {
  TempFolder folder;
  PlayedRun run = PlayFromBoot(folder.Path(), 2, 1);
  // Stops the test here on a short run, since the checks below index both outcomes.
  ASSERT_EQ(run.outcomes.size(), 2u);
  for (const LevelOutcome& outcome : run.outcomes) {
    EXPECT_TRUE(outcome.won) << outcome.Line();
    EXPECT_EQ(outcome.how, "took the crown") << outcome.Line();
  }
  EXPECT_EQ(run.outcomes[0].scene, "Tutorial");
  EXPECT_EQ(run.outcomes[1].scene, "RoomOne");
  EXPECT_EQ(run.outcomes[0].level, 1);
  EXPECT_EQ(run.outcomes[1].level, 2);
  // Levels 1 and 2 are won, so the stored number has moved on to 3.
  EXPECT_EQ(run.storedLevel, 3);
  EXPECT_EQ(run.storedMoney, 100);
}

TEST(AutoplayLevels, OneSeedWritesTheSameJournalTwice) {
  TempFolder folder;
  // Each run gets its own data folder, so the second can't start from the first's stored progress.
  PlayedRun a = PlayFromBoot(folder / "first", 1, 7);
  PlayedRun b = PlayFromBoot(folder / "second", 1, 7);
  // Two unreadable journals would both be empty and compare equal.
  ASSERT_FALSE(a.journal.empty());
  EXPECT_EQ(a.journal, b.journal);
}

TEST(AutoplayLevels, ASceneWithoutALevelEndsTheSessionInsteadOfWaitingForever) {
  TempFolder folder;
  RunnerOptions options;
  options.dataFolder = folder.Path();
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Sandbox", &error)) << error;
  LevelSession session(runner);
  EXPECT_TRUE(session.Play(1, 2).empty());
  // The limit passed to Play is 2 seconds; the bound of 3 leaves one second of slack.
  EXPECT_LT(runner.GetEngine().GetTime().time, 3);
}

}  // namespace
}  // namespace tc
