#include "engine/platform/platform.h"

#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(Platform, DataFolderHoldsTheStoreTheJournalAndTheLog) {
  TempFolder folder;
  PlatformOptions options{folder / "data", true, false};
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
  Platform platform({{}, false, false});
  EXPECT_EQ(platform.GetPublisher(), nullptr);
}

TEST(Platform, UnusableDataFolderIsReportedAndEverythingStaysInMemory) {
  TempFolder folder;
  WriteFile(folder / "blocker", "x");

  testing::internal::CaptureStderr();
  Platform platform({folder / "blocker" / "data", true, true});
  std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_EQ(reported.rfind("error: cannot use data folder", 0), 0u) << reported;
  EXPECT_EQ(std::count(reported.begin(), reported.end(), '\n'), 1) << reported;
  platform.Store().SetInt("Level", 4);
  EXPECT_EQ(platform.Store().GetInt("Level"), 4);
}

}  // namespace
}  // namespace tc
