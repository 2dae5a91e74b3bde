// The data folder's line files (log and journal): bounded with one old copy, never written through
// a link, and dropping lines rather than taking the store's room on a full disk.
#include "engine/platform/line_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>

#include "engine/platform/event_journal.h"
#include "engine/platform/log.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Counts line feeds, so a last line without one would not be included.
int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST(LineFile, PastItsSizeItStartsAfreshKeepingOneOldCopy) {
  TempFolder folder;
  std::filesystem::path file = folder / "log.txt";
  LineFile lines(file, LineFile::Options{.largestBytes = 100});
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(lines.Append("line " + std::to_string(i) + " of twenty"), LineFile::Outcome::Written);

  std::string current = ReadFile(file);
  std::string old = ReadFile(lines.OldPath());
  EXPECT_LE(current.size(), 100u);
  EXPECT_LE(old.size(), 100u);
  EXPECT_FALSE(std::filesystem::exists(folder / "log.txt.2"));
  EXPECT_NE(current.find("line 19 of twenty\n"), std::string::npos) << current;
  // Nothing between the old copy and the current file is lost.
  std::string both = old + current;
  int first = 20 - LineCount(both);
  EXPECT_EQ(both.find("line " + std::to_string(first) + " of twenty\n"), 0u) << both;
}

TEST(LineFile, OnADiskShortOfRoomLinesAreDroppedSoTheStoreCanStillSave) {
  TempFolder folder;
  // No disk has this many bytes free, so every append finds too little room without the test
  // having to fill anything.
  LineFile lines(folder / "log.txt", LineFile::Options{.roomKept = std::numeric_limits<std::uint64_t>::max()});
  EXPECT_EQ(lines.Append("a line that would take the store's room"), LineFile::Outcome::DroppedForRoom);
  EXPECT_EQ(ReadFile(folder / "log.txt"), "");
  // Dropping a line is not a failure of the file, which stays open.
  EXPECT_TRUE(lines.IsOpen());
}

struct LinkCase {
  const char* name;
  const char* fileName;
  // Called with the link already in place; it opens a writer of its own on the path, writes one
  // line and closes it again.
  std::function<void(const std::filesystem::path& file, Logger& log)> write;
};

TEST(LineFile, ALinkInTheFilesPlaceIsReplacedAndWhatItPointsAtIsLeftAlone) {
  const LinkCase cases[] = {
      {"log", "log.txt",
       [](const std::filesystem::path& file, Logger&) {
         FileLogSink(file).Write(LogLevel::Info, "a line of the game's own");
       }},
      {"journal", "events.jsonl",
       [](const std::filesystem::path& file, Logger& log) {
         // This logger has no sinks, so the journal's own file is the only one written.
         EventJournal(file, log).Record("analytics", "initialize");
       }},
  };
  for (const LinkCase& c : cases) {
    TempFolder folder;
    std::filesystem::path precious = folder / "precious.txt";
    WriteFile(precious, "someone else's file\n");
    std::filesystem::path file = folder / c.fileName;
    // The link has to exist before the writer opens the path, since opening is the step under
    // test.
    std::filesystem::create_symlink(precious, file);
    Logger log;

    c.write(file, log);

    EXPECT_EQ(ReadFile(precious), "someone else's file\n") << c.name;
    EXPECT_FALSE(std::filesystem::is_symlink(file)) << c.name;
    // Exactly one line shows that the new file starts empty rather than as a copy of what the link
    // pointed at.
    EXPECT_EQ(LineCount(ReadFile(file)), 1) << c.name;
  }
}

TEST(LineFile, ALinkWhereTheOldCopyGoesIsReplacedToo) {
  TempFolder folder;
  std::filesystem::path precious = folder / "precious.txt";
  WriteFile(precious, "someone else's file\n");
  std::filesystem::path file = folder / "log.txt";
  LineFile lines(file, LineFile::Options{.largestBytes = 40});
  // Planted after the LineFile has opened its own file, so only the move to the old copy can meet
  // this link.
  std::filesystem::create_symlink(precious, lines.OldPath());
  // Each line is 19 characters and a line feed, so two fill the 40 bytes. Five lines need three
  // files, which means the old copy's place is taken at least twice.
  for (int i = 0; i < 5; ++i) lines.Append("twenty bytes a line");

  EXPECT_EQ(ReadFile(precious), "someone else's file\n");
  EXPECT_FALSE(std::filesystem::is_symlink(lines.OldPath()));
}

}  // namespace
}  // namespace tc
