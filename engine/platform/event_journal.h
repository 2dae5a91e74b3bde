// Event journal: every SDK event of a run as one JSON line, stamped with game time and frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

class Logger;

struct JournalStamp {
  double time = 0;
  std::int64_t frame = 0;
};

class EventJournal {
 public:
  // Memory only: entries are kept and logged, no file is written.
  explicit EventJournal(Logger& log);
  // Truncates the file: one journal per run.
  EventJournal(std::filesystem::path file, Logger& log);

  // Stamps come only from here, never the wall clock, so equal runs write equal journals.
  void SetClock(std::function<JournalStamp()> clock);
  void Record(std::string_view service, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  // The latest entries, oldest first: at most kKeptEntries, so a long session does not grow
  // without end (the file and the log keep every one).
  const std::deque<nlohmann::json>& Entries() const;
  static constexpr std::size_t kKeptEntries = 1024;

 private:
  Logger& _log;
  std::filesystem::path _file;
  std::ofstream _stream;
  bool _writing = false;
  std::function<JournalStamp()> _clock;
  std::deque<nlohmann::json> _entries;
};

}  // namespace tc
