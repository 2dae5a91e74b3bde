#include "engine/platform/platform.h"

#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(Platform, DataFolderHoldsTheStoreTheJournalAndTheLog) {
  TempFolder folder;
  PlatformOptions options{folder / "data", true, false, {}};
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

  // The next launch sees the stored level and starts a fresh journal.
  Platform relaunched(options);
  EXPECT_EQ(relaunched.Store().GetInt("Level"), 3);
  EXPECT_EQ(ReadFile(data / "events.jsonl"), "");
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
  // A folder in the way of the store's temporary file: every write fails, even for root.
  std::filesystem::create_directories(folder / "store.json.tmp" / "in-the-way");
  Platform platform({folder.Path(), true, false, {}});
  auto lines = std::make_shared<MemoryLogSink>();
  platform.Log().AddSink(lines);
  EXPECT_EQ(platform.StorageProblem(), "");

  for (int level = 1; level <= 5; ++level) platform.Store().SetInt("Level", level);

  EXPECT_EQ(platform.Store().GetInt("Level"), 5);
  EXPECT_EQ(lines->Lines().size(), 1u);
  EXPECT_TRUE(lines->Contains("error: store: cannot create")) << lines->Lines().front();
  EXPECT_NE(platform.StorageProblem().find("store.json.tmp"), std::string::npos) << platform.StorageProblem();

  // Once the way is clear again the next change is written and the problem is gone.
  std::filesystem::remove_all(folder / "store.json.tmp");
  platform.Store().SetInt("Level", 6);
  EXPECT_EQ(platform.StorageProblem(), "");
  EXPECT_EQ(KeyValueStore(folder / "store.json", platform.Log()).GetInt("Level"), 6);
}

}  // namespace
}  // namespace tc
