// StampedLines: a file of JSON lines, each stamped with game time and frame and kept in memory too,
// shared by the event journal and the game trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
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
  // Memory only when `file` is empty. `what` names the file in messages ("journal", "trace").
  StampedLines(std::filesystem::path file, std::string what, Logger& log, LineFile::Options options = {});

  // Stamps come only from here, never the wall clock, so equal runs write equal lines.
  void SetClock(std::function<JournalStamp()> clock);
  // Writes the stamp, then `head`, then `fields` (a non-object becomes {"value": ...}); a field that
  // clashes with the stamp or the head is dropped. Returns the line as written.
  const std::string& Append(nlohmann::ordered_json head, nlohmann::json fields);
  // The latest lines, oldest first: at most kKeptEntries, so a long session does not grow without
  // end.
  const std::vector<nlohmann::json>& Entries() const { return _entries; }
  static constexpr std::size_t kKeptEntries = 1024;

 private:
  Logger& _log;
  std::string _what;
  std::optional<LineFile> _file;
  bool _writing = false;
  bool _toldOfRoom = false;
  std::function<JournalStamp()> _clock;
  std::vector<nlohmann::json> _entries;
  std::string _lastLine;
};

}  // namespace tc
