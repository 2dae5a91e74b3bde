/*
 * Checks the two halves of logging apart: Logger, which puts the level's prefix on a message and
 * hands the same text to every sink, and FileLogSink, which appends finished lines to a file. The
 * sink is used without a logger, so its text arrives exactly as written. When its file cannot be
 * opened it says so on standard error.
 */
#include "engine/platform/log.h"

#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace tc {
namespace {

TEST(Logger, PrefixesWarningsAndErrorsAndReachesEverySink) {
  Logger log;
  auto first = std::make_shared<MemoryLogSink>();
  auto second = std::make_shared<MemoryLogSink>();
  log.AddSink(first);
  log.AddSink(second);

  log.Log("level 3 loaded");
  log.Warning("slow frame");
  log.Error("scene missing");
  // Passing the level to Log must give the same prefix as calling Error.
  log.Log("explicit", LogLevel::Error);

  std::vector<std::string> expected = {"level 3 loaded", "warning: slow frame", "error: scene missing",
                                       "error: explicit"};
  EXPECT_EQ(first->Lines(), expected);
  EXPECT_EQ(second->Lines(), expected);
  EXPECT_TRUE(first->Contains("missing"));
  EXPECT_FALSE(first->Contains("absent"));
}

TEST(FileLogSink, FlushesEachLineAndAppendsAcrossRuns) {
  TempFolder folder;
  std::filesystem::path file = folder / "log.txt";
  {
    FileLogSink sink(file);
    sink.Write(LogLevel::Info, "Größe ✓");
    // Already on disk while the sink is open: a crash would not lose it.
    EXPECT_EQ(ReadFile(file), "Größe ✓\n");
  }
  FileLogSink nextRun(file);
  // The prefix is part of the text here; the file shows it once, so the sink adds none for the
  // level.
  nextRun.Write(LogLevel::Error, "error: second run");
  EXPECT_EQ(ReadFile(file), "Größe ✓\nerror: second run\n");
}

TEST(FileLogSink, UnopenableFileIsReportedOnceAndLinesAreDropped) {
  TempFolder folder;
  WriteFile(folder / "not-a-folder", "x");

  // Capturing starts before the sink exists and ends after it is destroyed, so a report from
  // opening, writing or closing would be caught.
  testing::internal::CaptureStderr();
  {
    FileLogSink sink(folder / "not-a-folder" / "log.txt");
    sink.Write(LogLevel::Info, "one");
    sink.Write(LogLevel::Info, "two");
  }
  std::string reported = testing::internal::GetCapturedStderr();

  EXPECT_NE(reported.find("not-a-folder/log.txt"), std::string::npos) << reported;
  // The first line feed being the last character means one line in all, although two writes were
  // dropped.
  EXPECT_EQ(reported.find('\n'), reported.size() - 1) << "expected one line: " << reported;
  EXPECT_EQ(reported.find("one"), std::string::npos);
}

}  // namespace
}  // namespace tc
