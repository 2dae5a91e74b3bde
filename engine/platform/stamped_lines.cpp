/*
 * Builds one JSON line per event, stamped with time and frame, keeps the latest in memory and
 * appends them to a file when there is one. Append takes any JSON through the library's writer;
 * AppendText writes plain ASCII text by hand and hands anything else to Append. Both leave the
 * line in _lastLine and end in Finish, which stores it in one of two halves and then writes it
 * out. Entries parses the stored lines back when asked. The returned line is a reference to
 * _lastLine, overwritten by the next event.
 */
#include "engine/platform/stamped_lines.h"

#include "engine/platform/log.h"

#include <algorithm>
#include <utility>

namespace tc {

// The number writer is bound to _lastLine and appends to it directly, so that string must stay in
// place as long as the writer lives. An empty path opens no file; a file that fails to open is
// logged and leaves the events in memory.
StampedLines::StampedLines(std::filesystem::path file, std::string what, Logger& log, LineFile::Options options)
    : _log(log),
      _what(std::move(what)),
      _numberWriter(std::make_unique<LineWriter>(nlohmann::detail::output_adapter<char>(_lastLine), ' ')) {
  _older.ends.reserve(kKeptEntries);
  _newer.ends.reserve(kKeptEntries);
  if (file.empty()) return;
  _file.emplace(std::move(file), options);
  _writing = _file->IsOpen();
  if (!_writing) _log.Error(_what + ": " + _file->Problem() + "; events are kept in memory only");
}

StampedLines::~StampedLines() = default;

void StampedLines::SetClock(std::function<JournalStamp()> clock) { _clock = std::move(clock); }

const std::string& StampedLines::Append(nlohmann::ordered_json head, nlohmann::json fields) {
  JournalStamp stamp = Stamp();

  // Ordered so every line reads stamp first; the stamp and the head win over a clashing field.
  nlohmann::ordered_json line;
  line["time"] = stamp.time;
  line["frame"] = stamp.frame;
  for (auto& [key, value] : head.items()) line[key] = std::move(value);
  // A bare value gets a name so it can be merged like the rest: 5 becomes {"value":5}.
  if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
  for (auto& [key, value] : fields.items()) {
    if (!line.contains(key)) line[key] = std::move(value);
  }

  // Replacing bad UTF-8 keeps one odd text from throwing away the whole event.
  _lastLine = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return Finish();
}

namespace {

// Text a JSON dump writes as it stands apart from its escapes: no byte past ASCII to check.
bool PlainAscii(std::string_view text) {
  // The cast matters where char is signed: the byte 0xC3 would be -61 there and pass as below
  // 0x80.
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

using TextFields = std::span<const StampedLines::TextField>;

bool PlainAscii(TextFields fields) {
  return std::all_of(fields.begin(), fields.end(),
                     [](const auto& field) { return PlainAscii(field.key) && PlainAscii(field.value); });
}

const StampedLines::TextField kStampKeys[] = {{"time", {}}, {"frame", {}}};

bool Named(TextFields fields, std::string_view key) {
  return std::any_of(fields.begin(), fields.end(), [key](const auto& field) { return field.key == key; });
}

}  // namespace

const std::string& StampedLines::AppendText(TextFields head, TextFields fields) {
  // One byte past ASCII in a single key or value sends the whole entry this way.
  if (!PlainAscii(head) || !PlainAscii(fields)) {
    // UTF-8 to check and perhaps mend: the JSON writer's own way.
    nlohmann::ordered_json headObject = nlohmann::ordered_json::object();
    for (const TextField& field : head) headObject[std::string(field.key)] = std::string(field.value);
    nlohmann::json fieldObject = nlohmann::json::object();
    // emplace leaves an existing key alone, so the first of two fields named alike wins here too.
    // nlohmann::json sorts its keys, so on this path the fields come out in alphabetical order,
    // not the order given.
    for (const TextField& field : fields) fieldObject.emplace(std::string(field.key), std::string(field.value));
    return Append(std::move(headObject), std::move(fieldObject));
  }
  JournalStamp stamp = Stamp();
  _lastLine.assign(R"({"time":)");
  WriteNumber(stamp.time);
  _lastLine += R"(,"frame":)";
  WriteNumber(stamp.frame);
  // The stamp and the head come first, and the first of fields named alike wins.
  for (size_t i = 0; i < head.size(); ++i) {
    if (!Named(kStampKeys, head[i].key) && !Named(head.first(i), head[i].key)) WriteField(head[i]);
  }
  for (size_t i = 0; i < fields.size(); ++i) {
    std::string_view key = fields[i].key;
    // first(i) is the fields before this one: with a=1 then a=2, the second finds "a" in first(1)
    // and is skipped.
    if (!Named(kStampKeys, key) && !Named(head, key) && !Named(fields.first(i), key)) WriteField(fields[i]);
  }
  _lastLine += '}';
  return Finish();
}

void StampedLines::WriteField(const TextField& field) {
  // The comma can lead because the stamp is already on the line.
  _lastLine += ',';
  WriteText(field.key);
  _lastLine += ':';
  WriteText(field.value);
}

// Uses the library's serializer, so numbers read the same here as in a line from Append.
void StampedLines::WriteNumber(const nlohmann::ordered_json& number) { _numberWriter->dump(number, false, false, 0); }

void StampedLines::WriteText(std::string_view text) {
  // The escapes a JSON dump writes, for ASCII text.
  static constexpr char kHex[] = "0123456789abcdef";
  _lastLine += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        _lastLine += "\\\"";
        break;
      case '\\':
        _lastLine += "\\\\";
        break;
      case '\b':
        _lastLine += "\\b";
        break;
      case '\f':
        _lastLine += "\\f";
        break;
      // Escaping line breaks keeps an event on one line of the file, where a newline ends each
      // entry.
      case '\n':
        _lastLine += "\\n";
        break;
      case '\r':
        _lastLine += "\\r";
        break;
      case '\t':
        _lastLine += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          _lastLine += "\\u00";
          _lastLine += kHex[(c >> 4) & 0xf];
          _lastLine += kHex[c & 0xf];
        } else {
          _lastLine += c;
        }
    }
  }
  _lastLine += '"';
}

const std::string& StampedLines::Finish() {
  // When the newer half is full it becomes the older one, and the lines that were in the older are
  // dropped together. This keeps at least the last kKeptEntries lines without shifting any, and
  // the cleared buffers are used again.
  if (_newer.ends.size() == kKeptEntries) {
    std::swap(_older, _newer);
    _newer.text.clear();
    _newer.ends.clear();
    // Room for the next lines, a little longer perhaps (later times and frames have more digits).
    _newer.text.reserve(_older.text.size() + _older.text.size() / 4);
  }
  _newer.text += _lastLine;
  // Lines are stored back to back with no separator; the ends tell them apart. Lines of 30 and 40
  // bytes give ends 30 and 70.
  _newer.ends.push_back(_newer.text.size());
  ++_appended;
  // The line is in memory by now, so a failed or dropped write loses it from the file alone.
  if (!_writing) return _lastLine;
  LineFile::Outcome outcome = _file->Append(_lastLine);
  if (outcome == LineFile::Outcome::DroppedForRoom && !std::exchange(_toldOfRoom, true)) {
    _log.Warning(_what + ": the disk is nearly full: events are left out of " + _file->Path().string() +
                 " to leave room for progress");
  }
  if (outcome != LineFile::Outcome::Failed) return _lastLine;
  // A failure is final, unlike a drop for room, after which the next event is tried again.
  _writing = false;
  _log.Error(_what + ": " + _file->Problem() + "; later events are kept in memory only");
  return _lastLine;
}

const std::vector<nlohmann::json>& StampedLines::Entries() const {
  // Nothing appended since the last parse: the same list serves. Otherwise it is rebuilt, which
  // invalidates references into it.
  if (_entriesOf == _appended) return _entries;
  _entries.clear();
  size_t count = _older.ends.size() + _newer.ends.size();
  // The halves can hold more than is promised: with the older full and 3 lines in the newer, the 3
  // oldest are skipped.
  size_t skip = count > kKeptEntries ? count - kKeptEntries : 0;
  for (const KeptLines* half : {&_older, &_newer}) {
    size_t begin = 0;
    for (size_t end : half->ends) {
      // Exactly what the line says.
      if (skip == 0) {
        _entries.push_back(nlohmann::json::parse(std::string_view(half->text).substr(begin, end - begin)));
      } else {
        --skip;
      }
      // Moves on for skipped lines too, or the first one parsed would start at the wrong byte.
      begin = end;
    }
  }
  _entriesOf = _appended;
  return _entries;
}

}  // namespace tc
