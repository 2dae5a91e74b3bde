#include "engine/platform/event_journal.h"

#include "engine/platform/log.h"

namespace tc {

EventJournal::EventJournal(Logger& log) : _log(log) {}

EventJournal::EventJournal(std::filesystem::path file, Logger& log) : _log(log), _file(std::move(file)) {
  _stream.open(_file, std::ios::out | std::ios::trunc | std::ios::binary);
  _writing = bool(_stream);
  if (!_writing) _log.Error("journal: cannot open " + _file.string() + "; events are kept in memory only");
}

void EventJournal::SetClock(std::function<JournalStamp()> clock) { _clock = std::move(clock); }

void EventJournal::Record(std::string_view service, std::string_view event, nlohmann::json fields) {
  JournalStamp stamp = _clock ? _clock() : JournalStamp{};

  // Ordered so every line reads stamp first; the stamp and names win over a clashing field.
  nlohmann::ordered_json line;
  line["time"] = stamp.time;
  line["frame"] = stamp.frame;
  line["service"] = std::string(service);
  line["event"] = std::string(event);
  if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
  for (auto& [key, value] : fields.items()) {
    if (!line.contains(key)) line[key] = std::move(value);
  }

  // Replacing bad UTF-8 keeps one odd text from throwing away the whole event.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  _entries.push_back(nlohmann::json::parse(text));  // exactly what the line says
  if (_entries.size() > kKeptEntries) _entries.pop_front();
  _log.Log("event: " + text);
  if (!_writing) return;
  _stream << text << '\n';
  _stream.flush();
  if (_stream) return;
  _writing = false;
  _log.Error("journal: cannot write " + _file.string() + "; later events are kept in memory only");
}

const std::deque<nlohmann::json>& EventJournal::Entries() const { return _entries; }

}  // namespace tc
