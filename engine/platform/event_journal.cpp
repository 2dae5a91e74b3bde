/*
 * Turns each event into one line through `_lines`, then copies that same line to the log; both
 * ways of recording put service and event ahead of the caller's fields.
 */
#include "engine/platform/event_journal.h"

#include "engine/platform/log.h"

namespace tc {

// The empty path is what selects memory only.
EventJournal::EventJournal(Logger& log) : EventJournal({}, log) {}

EventJournal::EventJournal(std::filesystem::path file, Logger& log)
    : _log(log), _lines(std::move(file), "journal", log) {}

void EventJournal::Record(std::string_view service, std::string_view event, nlohmann::json fields) {
  // Ordered, because plain `nlohmann::json` sorts its keys and would put "event" before "service".
  nlohmann::ordered_json head;
  head["service"] = std::string(service);
  head["event"] = std::string(event);
  Log(_lines.Append(std::move(head), std::move(fields)));
}

void EventJournal::RecordText(std::string_view service, std::string_view event,
                              std::span<const StampedLines::TextField> fields) {
  // Views in a stack array, so building the head allocates nothing.
  const StampedLines::TextField head[] = {{"service", service}, {"event", event}};
  Log(_lines.AppendText(head, fields));
}

void EventJournal::Log(const std::string& line) {
  // `assign` and `+=` reuse the string's capacity; a fresh concatenation could allocate per event.
  _logLine.assign("event: ");
  _logLine += line;
  _log.Log(_logLine);
}

}  // namespace tc
