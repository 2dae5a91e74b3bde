/*
 * Drives an EventJournal through Record and RecordText, then compares the three places where an
 * event ends up: the file on disk, the entries kept in memory and the log. The fixture gives every
 * test its own temporary folder and a logger whose lines are caught in memory. Time comes from a
 * clock the test sets, so stamps are exact values; a journal without one stamps zeros. The later
 * tests cover reopening an existing file, more events than memory keeps, and a file that cannot be
 * opened.
 */
#include "engine/platform/event_journal.h"

#include "engine/platform/log.h"
#include "tests/engine/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tc {
namespace {

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

class EventJournalTest : public testing::Test {
 protected:
  // The member initializers have all run before this body, so _lines already holds a sink here
  // even though it is declared last.
  EventJournalTest() { _log.AddSink(_lines); }

  TempFolder _folder;
  Logger _log;
  std::shared_ptr<MemoryLogSink> _lines = std::make_shared<MemoryLogSink>();
};

TEST_F(EventJournalTest, EachRecordIsOneJsonLineStampedByTheInjectedClock) {
  std::filesystem::path file = _folder / "events.jsonl";
  EventJournal journal(file, _log);
  std::int64_t frame = 120;
  // The clock captures frame by reference, so assigning to frame moves the time of the next
  // record: 120 gives 120 / 60.0 = 2.0 seconds.
  journal.SetClock([&frame] { return JournalStamp{frame / 60.0, frame}; });

  journal.Record("publisher", "levelStart", {{"levelId", "3"}, {"measureFrameRate", true}});
  frame = 301;
  // This frame field clashes with the stamp, which must win: the line has to show 301, not 99.
  journal.Record("haptics", "pulse", {{"type", "medium"}, {"frame", 99}});

  std::vector<std::string> lines = SplitLines(ReadFile(file));
  ASSERT_EQ(lines.size(), 2u);
  // Stamp first, so the file reads in time order at a glance.
  EXPECT_EQ(
      lines[0],
      R"({"time":2.0,"frame":120,"service":"publisher","event":"levelStart","levelId":"3","measureFrameRate":true})");
  // Compared as parsed JSON because 301 / 60.0 has no short decimal form that could be spelled out
  // in an expected line.
  nlohmann::json second = nlohmann::json::parse(lines[1]);
  EXPECT_EQ(second,
            (nlohmann::json{
                {"time", 301 / 60.0}, {"frame", 301}, {"service", "haptics"}, {"event", "pulse"}, {"type", "medium"}}))
      << "a field must not replace the stamp";

  ASSERT_EQ(journal.Entries().size(), 2u);
  EXPECT_EQ(journal.Entries()[1], second);
  EXPECT_EQ(_lines->Lines(), (std::vector<std::string>{"event: " + lines[0], "event: " + lines[1]}));
}

TEST_F(EventJournalTest, TextEventsWriteTheLinesAJsonEventWrites) {
  // Quotes, escapes, control characters, UTF-8, a broken byte and fields clashing with the stamp
  // or with each other: each line as the JSON writer has it.
  const std::vector<std::vector<StampedLines::TextField>> cases = {
      {{"type", "medium"}},
      {},
      {{"say", "a \"quoted\" back\\slash"}, {"tabs", "a\tb\nc\rd\be\ff"}},
      {{"bell", "\x01\x07\x1f\x7f"}},
      {{"name", "Ren\xc3\xa9"}, {"broken", "a\xff"}},
      {{"frame", "99"}, {"time", "later"}, {"event", "not this"}, {"kept", "yes"}, {"kept", "no"}},
  };
  std::filesystem::path textFile = _folder / "text.jsonl";
  std::filesystem::path jsonFile = _folder / "json.jsonl";
  EventJournal text(textFile, _log);
  EventJournal json(jsonFile, _log);
  // One third has no exact decimal form, so the files match only if both ways of writing print the
  // time with the same digits.
  for (EventJournal* journal : {&text, &json}) journal->SetClock([] { return JournalStamp{1 / 3.0, 20}; });
  for (const auto& fields : cases) {
    text.RecordText("haptics", "pulse", fields);
    // Starts as an object rather than the default null, so the case without fields still passes an
    // empty object. emplace leaves a key that is already there alone, so of the two kept fields
    // the first, "yes", survives.
    nlohmann::json object = nlohmann::json::object();
    for (const StampedLines::TextField& field : fields)
      object.emplace(std::string(field.key), std::string(field.value));
    json.Record("haptics", "pulse", object);
  }
  EXPECT_EQ(ReadFile(textFile), ReadFile(jsonFile));
  EXPECT_EQ(text.Entries(), json.Entries());
  ASSERT_EQ(text.Entries().size(), cases.size());
  EXPECT_EQ(text.Entries().back()["kept"], "yes");
}

TEST_F(EventJournalTest, OpeningAddsToTheJournalOfTheRunsBefore) {
  std::filesystem::path file = _folder / "events.jsonl";
  WriteFile(file, "{\"from\":\"the last run\"}\n");

  EventJournal journal(file, _log);
  journal.Record("analytics", "initialize");

  // No clock was set, hence the zero time and frame. The earlier line must stay in front, byte for
  // byte.
  EXPECT_EQ(ReadFile(file),
            "{\"from\":\"the last run\"}\n"
            "{\"time\":0.0,\"frame\":0,\"service\":\"analytics\",\"event\":\"initialize\"}\n");
}

TEST_F(EventJournalTest, ALongSessionKeepsOnlyTheLatestEntriesInMemoryAndEveryLineInTheFile) {
  std::filesystem::path file = _folder / "events.jsonl";
  EventJournal journal(file, _log);
  // Ten more than memory holds, numbered from 0: entries 0 to 9 drop out, so the oldest one left
  // is number 10.
  const int events = int(StampedLines::kKeptEntries) + 10;
  for (int i = 0; i < events; ++i) journal.Record("haptics", "pulse", {{"n", i}});

  ASSERT_EQ(journal.Entries().size(), StampedLines::kKeptEntries);
  EXPECT_EQ(journal.Entries().front()["n"], 10);
  EXPECT_EQ(journal.Entries().back()["n"], events - 1);
  std::string text = ReadFile(file);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), events);
}

TEST_F(EventJournalTest, UnopenableFileIsReportedAndEventsAreStillKept) {
  // A plain file where a folder is needed makes opening fail for every user, root included, which
  // permission bits would not.
  WriteFile(_folder / "blocker", "x");

  EventJournal journal(_folder / "blocker" / "events.jsonl", _log);
  journal.Record("analytics", "initialize");

  // One line reports the file and comes first; the other is the event itself, which still reaches
  // the log.
  ASSERT_EQ(_lines->Lines().size(), 2u);
  EXPECT_EQ(_lines->Lines()[0].rfind("error: journal:", 0), 0u) << _lines->Lines()[0];
  EXPECT_EQ(journal.Entries().size(), 1u);
}

}  // namespace
}  // namespace tc
