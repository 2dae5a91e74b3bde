#include "engine/platform/stamped_lines.h"

#include "engine/platform/log.h"

#include <utility>

namespace tc {

StampedLines::StampedLines(std::filesystem::path file, std::string what, Logger& log, LineFile::Options options)
    : _log(log), _what(std::move(what)) {
  if (file.empty()) return;
  _file.emplace(std::move(file), options);
  _writing = _file->IsOpen();
  if (!_writing) _log.Error(_what + ": " + _file->Problem() + "; events are kept in memory only");
}

void StampedLines::SetClock(std::function<JournalStamp()> clock) { _clock = std::move(clock); }

const std::string& StampedLines::Append(nlohmann::ordered_json head, nlohmann::json fields) {
  JournalStamp stamp = _clock ? _clock() : JournalStamp{};

  // Ordered so every line reads stamp first; the stamp and the head win over a clashing field.
  nlohmann::ordered_json line;
  line["time"] = stamp.time;
  line["frame"] = stamp.frame;
  for (auto& [key, value] : head.items()) line[key] = std::move(value);
  if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
  for (auto& [key, value] : fields.items()) {
    if (!line.contains(key)) line[key] = std::move(value);
  }

  // Replacing bad UTF-8 keeps one odd text from throwing away the whole event.
  _lastLine = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // Moving the few kept entries down is cheap next to writing the line.
  if (_entries.size() == kKeptEntries) _entries.erase(_entries.begin());
  _entries.push_back(nlohmann::json::parse(_lastLine));  // exactly what the line says
  if (!_writing) return _lastLine;
  LineFile::Outcome outcome = _file->Append(_lastLine);
  if (outcome == LineFile::Outcome::DroppedForRoom && !std::exchange(_toldOfRoom, true)) {
    _log.Warning(_what + ": the disk is nearly full: events are left out of " + _file->Path().string() +
                 " to leave room for progress");
  }
  if (outcome != LineFile::Outcome::Failed) return _lastLine;
  _writing = false;
  _log.Error(_what + ": " + _file->Problem() + "; later events are kept in memory only");
  return _lastLine;
}

}  // namespace tc
