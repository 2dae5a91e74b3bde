// LineFile: a file of the data folder that lines are appended to (the log, the event journal). It
// is bounded — past its size it starts afresh, keeping the one before as "<file>.1" — it never
// writes through a link that stands in its place, and on a nearly full disk it drops lines rather
// than take the room the store needs to save progress.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tc {

class LineFile {
 public:
  // Each of the log and the journal: the current file and one old one, at most twice this.
  static constexpr std::size_t kDefaultLargestBytes = 256 * 1024;
  // Lines are dropped while less than this is free, so the store's next write always fits.
  static constexpr std::uint64_t kRoomKeptForTheStore = 64 * 1024;

  struct Options {
    // 0: no bound (a file the player asked for by name, such as a trace).
    std::size_t largestBytes = kDefaultLargestBytes;
    // Emptied when opened, for an output of one run; otherwise appended to.
    bool startEmpty = false;
    std::uint64_t roomKept = kRoomKeptForTheStore;
  };
  explicit LineFile(std::filesystem::path file) : LineFile(std::move(file), Options{}) {}
  LineFile(std::filesystem::path file, Options options);
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  enum class Outcome { Written, DroppedForRoom, Failed };
  // Appends `line` and a newline in one write. After a failure nothing more is written.
  Outcome Append(std::string_view line);
  bool IsOpen() const { return _descriptor >= 0; }
  // Why the file cannot be opened or written; empty while it works.
  const std::string& Problem() const { return _problem; }
  const std::filesystem::path& Path() const { return _file; }
  // Where the old lines go once the file is full.
  std::filesystem::path OldPath() const;

 private:
  bool Open();
  bool StartAfresh();
  bool DiskHasRoom() const;
  void Fail(std::string_view what);

  std::filesystem::path _file;
  Options _options;
  int _descriptor = -1;
  std::size_t _size = 0;
  std::string _problem;
  // The line and its newline, written at once; its room kept from one line to the next.
  std::string _lineBuffer;
};

}  // namespace tc
