// Event journal: every SDK event of a run as one JSON line, stamped with game time and frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <vector>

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
  const std::vector<nlohmann::json>& Entries() const;

 private:
  Logger& _log;
  std::filesystem::path _file;
  std::ofstream _stream;
  bool _writing = false;
  std::function<JournalStamp()> _clock;
  std::vector<nlohmann::json> _entries;
};

}  // namespace tc
