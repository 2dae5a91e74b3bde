// The haptic pulse of every dig goes to the journal, its file and the log: once warmed up, with
// the kept entries turned over more than once, a pulse allocates nothing.
#include <gtest/gtest.h>

#include "bench/allocation_counter.h"
#include "engine/platform/event_journal.h"
#include "engine/platform/log.h"
#include "engine/platform/sdk.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

TEST(PlatformAllocation, HapticPulsesJournalledAndLoggedToFilesAllocateNothing) {
  TempFolder folder;
  Logger log;
  log.AddSink(std::make_shared<FileLogSink>(folder / "log.txt"));
  EventJournal journal(folder / "events.jsonl", log);
  std::int64_t frame = 0;
  journal.SetClock([&frame] { return JournalStamp{frame / 60.0, frame}; });
  JournalHaptics haptics(journal);
  auto pulse = [&](int count) {
    for (int i = 0; i < count; ++i, ++frame) haptics.Pulse(i % 3 == 0 ? HapticType::Heavy : HapticType::Light);
  };
  // Past two turns of the kept entries, and well short of a full log file, whose turn renames it.
  pulse(2 * static_cast<int>(StampedLines::kKeptEntries) + 100);
  bench::AllocationCounter allocations;
  pulse(200);
  EXPECT_EQ(allocations.Counted().count, 0);
  allocations.Pause();
  EXPECT_EQ(journal.Entries().size(), StampedLines::kKeptEntries);
  EXPECT_EQ(journal.Entries().back()["frame"], frame - 1);
}

}  // namespace
}  // namespace tc
