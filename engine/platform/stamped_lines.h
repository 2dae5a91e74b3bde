// StampedLines: a file of JSON lines, each stamped with game time and frame and kept in memory too,
// shared by the event journal and the game trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/line_file.h"

namespace tc {

class Logger;

struct JournalStamp {
  double time = 0;
  std::int64_t frame = 0;
};

class StampedLines {
 public:
  // A field of text, for AppendText.
  struct TextField {
    std::string_view key;
    std::string_view value;
  };

  // Memory only when `file` is empty. `what` names the file in messages ("journal", "trace").
  StampedLines(std::filesystem::path file, std::string what, Logger& log, LineFile::Options options = {});
  ~StampedLines();
  // The line writer keeps a hold on the line's buffer, so the object stays where it was made.
  StampedLines(const StampedLines&) = delete;
  StampedLines& operator=(const StampedLines&) = delete;

  // Stamps come only from here, never the wall clock, so equal runs write equal lines.
  void SetClock(std::function<JournalStamp()> clock);
  // Writes the stamp, then `head`, then `fields` (a non-object becomes {"value": ...}); a field that
  // clashes with the stamp or the head is dropped. Returns the line as written.
  const std::string& Append(nlohmann::ordered_json head, nlohmann::json fields);
  // The same line for an event whose head and fields are all text, written straight into reused
  // buffers: for events of nearly every frame (the dig's haptic pulse), which then allocate
  // nothing. As in Append, the stamp and the head win over a clashing field.
  const std::string& AppendText(std::span<const TextField> head, std::span<const TextField> fields);
  // The latest lines, oldest first: at most kKeptEntries, so a long session does not grow without
  // end. Read back from the kept text when asked for (tests and tools ask, the game never does).
  const std::vector<nlohmann::json>& Entries() const;
  static constexpr std::size_t kKeptEntries = 1024;

 private:
  // Lines of text end to end, and where each ends.
  struct KeptLines {
    std::string text;
    std::vector<std::size_t> ends;
  };
  using LineWriter = nlohmann::detail::serializer<nlohmann::ordered_json>;

  JournalStamp Stamp() const { return _clock ? _clock() : JournalStamp{}; }
  void WriteNumber(const nlohmann::ordered_json& number);
  void WriteText(std::string_view text);
  void WriteField(const TextField& field);
  // Keeps `_lastLine` in memory and writes it to the file.
  const std::string& Finish();

  Logger& _log;
  std::string _what;
  std::optional<LineFile> _file;
  bool _writing = false;
  bool _toldOfRoom = false;
  std::function<JournalStamp()> _clock;
  std::string _lastLine;
  // Writes numbers into `_lastLine` exactly as a JSON dump does.
  std::unique_ptr<LineWriter> _numberWriter;
  // The kept lines in two halves that take turns: the older holds the lines before the newer's,
  // so the latest kKeptEntries are always at hand, and neither half gives its room back.
  KeptLines _older;
  KeptLines _newer;
  std::size_t _appended = 0;
  mutable std::vector<nlohmann::json> _entries;
  mutable std::size_t _entriesOf = 0;
};

}  // namespace tc
