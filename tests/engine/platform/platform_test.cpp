#include "engine/platform/platform.h"

#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace tc {
namespace {

TEST(Platform, DataFolderHoldsTheStoreTheJournalAndTheLog) {
  TempFolder folder;
  PlatformOptions options{.dataFolder = folder / "data", .publisherPresent = true, .logToStderr = false};
  {
    Platform platform(options);
    platform.Journal().SetClock([] { return JournalStamp{2.0, 120}; });
    platform.Store().SetInt("Level", 3);
    platform.GetAnalytics().Initialize();
    ASSERT_NE(platform.GetPublisher(), nullptr);
    platform.GetPublisher()->LevelStarted("3", true, "", "");
    platform.GetHaptics().Pulse(HapticType::Medium);
  }
  std::filesystem::path data = folder / "data";
  std::string journal = ReadFile(data / "events.jsonl");
  EXPECT_EQ(std::count(journal.begin(), journal.end(), '\n'), 3);
  EXPECT_NE(ReadFile(data / "log.txt").find("event: {\"time\":2.0,\"frame\":120,\"service\":\"haptics\""),
            std::string::npos);

  // The next launch sees the stored level and adds to the journal rather than cutting it short.
  Platform relaunched(options);
  EXPECT_EQ(relaunched.Store().GetInt("Level"), 3);
  relaunched.GetAnalytics().Initialize();
  std::string both = ReadFile(data / "events.jsonl");
  EXPECT_EQ(both.substr(0, journal.size()), journal);
  EXPECT_EQ(std::count(both.begin(), both.end(), '\n'), 4);
}

TEST(Platform, PublisherCanBeTurnedOff) {
  Platform platform({{}, false, false, {}});
  EXPECT_EQ(platform.GetPublisher(), nullptr);
}

TEST(Platform, UnusableDataFolderIsReportedAndEverythingStaysInMemory) {
  TempFolder folder;
  WriteFile(folder / "blocker", "x");

  testing::internal::CaptureStderr();
  Platform platform({folder / "blocker" / "data", true, true, {}});
  std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_EQ(reported.rfind("error: cannot use data folder", 0), 0u) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  platform.Store().SetInt("Level", 4);
  EXPECT_EQ(platform.Store().GetInt("Level"), 4);
  EXPECT_EQ(platform.StorageProblem().rfind("cannot use data folder", 0), 0u) << platform.StorageProblem();
}

TEST(Platform, AStoreThatCannotBeWrittenIsReportedOnceAndNamedAsTheStorageProblem) {
  TempFolder folder;
  std::filesystem::path data = folder / "data";
  Platform platform({data, true, false, {}});
  auto lines = std::make_shared<MemoryLogSink>();
  platform.Log().AddSink(lines);
  EXPECT_EQ(platform.StorageProblem(), "");
  // The folder taken away under the running game and a file put in its place: every write
  // fails, even for root.
  std::filesystem::rename(data, folder / "moved");
  WriteFile(data, "in the way");

  for (int level = 1; level <= 5; ++level) platform.Store().SetInt("Level", level);

  EXPECT_EQ(platform.Store().GetInt("Level"), 5);
  EXPECT_EQ(lines->Lines().size(), 1u);
  EXPECT_TRUE(lines->Contains("error: store: cannot create")) << lines->Lines().front();
  EXPECT_NE(platform.StorageProblem().find("store.json"), std::string::npos) << platform.StorageProblem();

  // Once the way is clear again the next save writes everything and the problem is gone, even
  // when the value saved is the one already kept.
  std::filesystem::remove(data);
  platform.Store().SetInt("Level", 5);
  EXPECT_EQ(platform.StorageProblem(), "");
  EXPECT_EQ(KeyValueStore(data / "store.json", platform.Log()).GetInt("Level"), 5);
}

// What the second run sees, told to the first through its exit code.
enum SecondRunFault { kSawNoProblem = 10, kLostTheLevel, kSawNoLock };

[[noreturn]] void PlayASecondRun(const std::filesystem::path& data) {
  Platform second({data, true, false, {}});
  if (second.StorageProblem().find("another run of the game is using it") == std::string::npos) _exit(kSawNoLock);
  if (second.Store().GetInt("Level") != 5) _exit(kLostTheLevel);
  // Played on, and won twice: nothing of it may reach the folder.
  second.Store().SetInt("Level", 7);
  second.GetAnalytics().Initialize();
  second.Log().Log("the second run's own line");
  _exit(0);
}

TEST(Platform, ASecondRunOnAFolderInUsePlaysFromItsProgressAndWritesNothingThere) {
  TempFolder folder;
  std::filesystem::path data = folder / "data";
  {
    Platform first({data, true, false, {}});
    first.Store().SetInt("Level", 5);
    first.GetAnalytics().Initialize();
    std::string journal = ReadFile(data / "events.jsonl");

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) PlayASecondRun(data);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second run's fault, numbered in SecondRunFault";

    EXPECT_EQ(KeyValueStore(data / "store.json", first.Log()).GetInt("Level"), 5);
    EXPECT_EQ(ReadFile(data / "events.jsonl"), journal);
    EXPECT_EQ(ReadFile(data / "log.txt").find("the second run's own line"), std::string::npos);
    // The first run saves on as before.
    first.Store().SetInt("Level", 6);
    EXPECT_EQ(first.StorageProblem(), "");
  }
  // Once the first run is gone the folder is free for the next.
  Platform next({data, true, false, {}});
  EXPECT_EQ(next.StorageProblem(), "");
  EXPECT_EQ(next.Store().GetInt("Level"), 6);
}

}  // namespace
}  // namespace tc
