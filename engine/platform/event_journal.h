// Event journal: every SDK event of a run as one JSON line, stamped with game time and frame.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/stamped_lines.h"

namespace tc {

class Logger;

class EventJournal {
 public:
  // Memory only: entries are kept and logged, no file is written.
  explicit EventJournal(Logger& log);
  // Appends to the file, which holds the latest runs: past its size it starts afresh, keeping the
  // one before as "<file>.1".
  EventJournal(std::filesystem::path file, Logger& log);

  void SetClock(std::function<JournalStamp()> clock) { _lines.SetClock(std::move(clock)); }
  void Record(std::string_view service, std::string_view event, nlohmann::json fields = nlohmann::json::object());
  // The same for an event whose fields are all text, recorded without a heap allocation once
  // warmed up: the haptic pulse of every dig goes through here.
  void RecordText(std::string_view service, std::string_view event, std::span<const StampedLines::TextField> fields);
  const std::vector<nlohmann::json>& Entries() const { return _lines.Entries(); }

 private:
  void Log(const std::string& line);

  Logger& _log;
  StampedLines _lines;
  // The log line, its room kept from one event to the next.
  std::string _logLine;
};

}  // namespace tc
