// GameTrace: what happens in a level — keys, doors, rooms, the crown, how it ended — as JSON lines
// stamped with game time and frame, so a run can be followed, compared and tested.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/stamped_lines.h"

namespace tc {

class Logger;

class GameTrace {
 public:
  // Memory only when `file` is empty; otherwise the file is emptied, one whole trace per run.
  GameTrace(std::filesystem::path file, Logger& log)
      : _lines(std::move(file), "trace", log, LineFile::Options{.largestBytes = 0, .startEmpty = true}) {}

  void SetClock(std::function<JournalStamp()> clock) { _lines.SetClock(std::move(clock)); }
  // `{"time": 3.2, "frame": 192, "event": "key", "who": "Player"}`
  void Record(std::string_view event, nlohmann::json fields = nlohmann::json::object()) {
    nlohmann::ordered_json head;
    head["event"] = std::string(event);
    _lines.Append(std::move(head), std::move(fields));
  }
  const std::vector<nlohmann::json>& Entries() const { return _lines.Entries(); }

 private:
  StampedLines _lines;
};

}  // namespace tc
