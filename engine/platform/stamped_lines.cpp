#include "engine/platform/stamped_lines.h"

#include "engine/platform/log.h"

namespace tc {

StampedLines::StampedLines(std::filesystem::path file, std::string what, Logger& log)
    : _log(log), _file(std::move(file)), _what(std::move(what)) {
  if (_file.empty()) return;
  _stream.open(_file, std::ios::out | std::ios::trunc | std::ios::binary);
  _writing = bool(_stream);
  if (!_writing) _log.Error(_what + ": cannot open " + _file.string() + "; events are kept in memory only");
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
  _stream << _lastLine << '\n';
  _stream.flush();
  if (_stream) return _lastLine;
  _writing = false;
  _log.Error(_what + ": cannot write " + _file.string() + "; later events are kept in memory only");
  return _lastLine;
}

}  // namespace tc
