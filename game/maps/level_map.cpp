/*
 * Parses the text of a level map into a LevelMap and throws a LoadError with file, line and column
 * at the first thing it refuses. ReadLevelMap gives the text to a MapReader, which splits it into
 * lines, reads header lines up to `map:` and takes what follows as rows. Apart from ground, cell
 * and tutorial, header keys are looked up in MapHeaderKeys, whose kind and limits decide how the
 * value is read. The LevelMap accessors later find those values by key. Lines and words are views
 * into the caller's text, which must stay alive during the read.
 */
#include "game/maps/level_map.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/scene/load_error.h"

namespace tc {

namespace {

// Far beyond any level a designer writes, and small enough that a hostile file cannot make the
// builder ask for more ground than a phone holds.
constexpr int kMostColumns = 64;
constexpr int kMostRows = 128;
constexpr size_t kMostBytes = 256 * 1024;
// The most characters of the file's own text a message quotes.
constexpr size_t kLongestQuote = 60;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line without its line ending, numbered from 1 as messages show it.
struct Line {
  std::string_view text;
  int number = 0;
};

// A newline at the very end adds no empty line: "a\nb\n" gives two lines, while "a\n\nb" gives
// three with the middle one empty. Dropping '\r' makes files with Windows line endings read the
// same.
std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  int number = 1;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back({line, number++});
    // Without this stop the last line would loop forever: npos + 1 wraps to 0, so nothing would be
    // removed from the text.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

size_t LeadingSpace(std::string_view text) {
  size_t count = 0;
  while (count < text.size() && (text[count] == ' ' || text[count] == '\t')) ++count;
  return count;
}

// Only a whole line can be a comment; "//" after a header value stays part of that value.
bool IsComment(std::string_view line) { return line.substr(LeadingSpace(line)).starts_with("//"); }

bool IsBlank(std::string_view line) { return LeadingSpace(line) == line.size(); }

// The value's words, each with its column in the line.
std::vector<std::pair<std::string_view, int>> Words(std::string_view value, int firstColumn) {
  // Spaces, tabs and commas all separate words, and a run of them counts as one separator. "1,
  // 2,,3" starting at column 10 gives three words, at columns 10, 13 and 16.
  std::vector<std::pair<std::string_view, int>> words;
  size_t i = 0;
  while (i < value.size()) {
    if (value[i] == ' ' || value[i] == '\t' || value[i] == ',') {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < value.size() && value[i] != ' ' && value[i] != '\t' && value[i] != ',') ++i;
    words.emplace_back(value.substr(start, i - start), firstColumn + static_cast<int>(start));
  }
  return words;
}

// The whole word must be the number: "3x" and "2.5" stop before the end, and a number too large
// for an int comes back as an error. `out` may have changed even when the result is false.
bool ReadWholeNumber(std::string_view word, int& out) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

// from_chars also accepts "inf" and "nan", which the isfinite test turns away.
bool ReadNumber(std::string_view word, float& out) {
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size() && std::isfinite(out);
}

// How many bytes of `text` make its first character when that character prints (printing ASCII or
// a well-formed UTF-8 sequence past the C1 controls); 0 when the first byte must be escaped.
size_t PrintingCharacterBytes(std::string_view text) {
  // The text must not be empty, since the first byte is read without a check. `continues` tests
  // the length itself, so a sequence cut off by the end of the text gives 0.
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  auto continues = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  // Leads C0 and C1 could only spell ASCII in too many bytes, so they fall through to 0. After C2,
  // second bytes 80 to 9F are the C1 controls: C2 85 gives 0, C2 A0 gives 2.
  if (lead >= 0xC2 && lead <= 0xDF) return continues(1) && !(lead == 0xC2 && byte(1) < 0xA0) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (!continues(1) || !continues(2)) return 0;
    // E0 followed by a byte below A0 spells a character that fits in two bytes, and ED followed by
    // A0 or more is half of a surrogate pair; UTF-8 allows neither.
    bool shortest = lead != 0xE0 || byte(1) >= 0xA0;
    bool surrogate = lead == 0xED && byte(1) >= 0xA0;
    return shortest && !surrogate ? 3 : 0;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (!continues(1) || !continues(2) || !continues(3)) return 0;
    // F0 followed by a byte below 90 would fit in three bytes, and F4 followed by 90 or more lies
    // past U+10FFFF, the last code point.
    bool inRange = (lead != 0xF0 || byte(1) >= 0x90) && (lead != 0xF4 || byte(1) < 0x90);
    return inRange ? 4 : 0;
  }
  return 0;
}

std::string Quoted(std::string_view text) { return QuoteMapText(text); }

// Good for a single Read, which moves the finished map out. LevelMap::Fail throws, so the checks
// here need no return after it, and the code below a check can rely on it having passed.
class MapReader {
 public:
  MapReader(std::string_view text, const std::string& file) : _text(text) {
    // Editors that write a byte-order mark show nothing there, so columns count from after it.
    if (_text.starts_with(kByteOrderMark)) _text.remove_prefix(kByteOrderMark.size());
    // Set before anything can fail, because messages open with the file's name.
    _map.file = file;
  }

  LevelMap Read() {
    // Checked before the text is split, so an oversized file costs no list of lines. Exactly
    // 262144 bytes is still accepted.
    if (_text.size() > kMostBytes) {
      _map.Fail(MapPlace{1, 1},
                "the file is larger than " + std::to_string(kMostBytes / 1024) + " KiB; a level map is a few lines");
    }
    std::vector<Line> lines = SplitLines(_text);
    size_t i = 0;
    bool mapStarted = false;
    // The increment still runs after the `map:` line is found, so `i` ends on the line below it,
    // where the rows begin.
    for (; i < lines.size() && !mapStarted; ++i) mapStarted = ReadHeaderLine(lines[i]);
    if (!mapStarted)
      _map.Fail(MapPlace{static_cast<int>(lines.size()) + 1, 1}, "no 'map:' line: the map starts after one");
    ReadRows(lines, i);
    return std::move(_map);
  }

 private:
  // The line must already be known as a comment, since the + 2 steps over its slashes. Comment
  // lines are joined by one space, and a bare "//" adds nothing.
  void AddToIdea(std::string_view commentLine) {
    std::string_view text = TrimEnd(commentLine.substr(LeadingSpace(commentLine) + 2));
    text.remove_prefix(LeadingSpace(text));
    if (text.empty()) return;
    if (!_map.idea.empty()) _map.idea += ' ';
    _map.idea += text;
  }

  // True at the `map:` line.
  bool ReadHeaderLine(const Line& line) {
    bool comment = IsComment(line.text);
    // Blank lines ahead of the first comment text leave the idea open. Once it has text a blank
    // line closes it, and a header line closes it in either case.
    if (comment && _ideaOpen) AddToIdea(line.text);
    // The idea is the comment the file opens with; whatever follows it is not.
    _ideaOpen = _ideaOpen && (comment || (IsBlank(line.text) && _map.idea.empty()));
    if (IsBlank(line.text) || comment) return false;
    std::string_view text = TrimEnd(line.text);
    size_t keyStart = LeadingSpace(text);
    // The first colon ends the key, so later ones belong to the value, as in `hint: Remember:
    // dig`.
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
      _map.Fail(MapPlace{line.number, static_cast<int>(keyStart) + 1},
                "expected 'key: value' or 'map:', not " + Quoted(text.substr(keyStart)));
    }
    std::string_view key = TrimEnd(text.substr(keyStart, colon - keyStart));
    std::string_view rest = text.substr(colon + 1);
    // Offsets count from 0 and columns from 1. In "  cell: 2" the key starts at offset 2 and the
    // colon is at 6, so the value starts at 6 + 1 + 1 = 8, and the places are columns 3 and 9.
    size_t valueStart = colon + 1 + LeadingSpace(rest);
    std::string_view value = text.substr(valueStart);
    MapPlace keyAt{line.number, static_cast<int>(keyStart) + 1};
    MapPlace valueAt{line.number, static_cast<int>(valueStart) + 1};
    if (key == "map") {
      if (!value.empty()) _map.Fail(valueAt, "the map starts on the line after 'map:'");
      return true;
    }
    // The set also covers ground, cell and tutorial, which are not stored in the headers. For the
    // other keys, the emplace in ReadHeaderValue would silently keep the first value if a repeat
    // got that far.
    if (!_seenKeys.insert(std::string(key)).second) _map.Fail(keyAt, Quoted(key) + " is set twice");
    if (value.empty()) _map.Fail(valueAt, Quoted(key) + " needs a value");
    ReadHeaderValue(key, value, keyAt, valueAt);
    return false;
  }

  void ReadHeaderValue(std::string_view key, std::string_view value, MapPlace keyAt, MapPlace valueAt) {
    // These three fill fields of their own and are not in the MapHeaderKeys table, so they must be
    // handled before the lookup, which would call them unknown.
    if (key == "ground") return ReadGround(value, valueAt);
    if (key == "cell") return ReadCell(value, valueAt);
    if (key == "tutorial") return ReadTutorial(value, valueAt);
    const std::vector<MapHeaderKey>& keys = MapHeaderKeys();
    auto known = std::find_if(keys.begin(), keys.end(), [&](const MapHeaderKey& entry) { return entry.key == key; });
    if (known == keys.end()) _map.Fail(keyAt, "unknown header key " + Quoted(key));
    MapHeaderValue read{std::string(value), valueAt, {}, {}};
    if (known->kind == MapHeaderKind::WholeNumberList) ReadWholeNumbers(*known, value, valueAt, read);
    if (known->kind == MapHeaderKind::NamedNumbers) ReadNamedNumbers(*known, value, valueAt, read);
    if (known->kind == MapHeaderKind::Text) CheckText(*known, value, valueAt);
    _map.headers.emplace(std::string(key), std::move(read));
  }

  void ReadGround(std::string_view value, MapPlace at) {
    // The name must match exactly, case included.
    for (const auto& [name, type] : EnumNames<TerrainType>::List()) {
      if (name == value) {
        _map.ground = type;
        return;
      }
    }
    _map.Fail(at, "ground is Sand, Grass, Dirt or Stone, not " + Quoted(value));
  }

  void ReadCell(std::string_view value, MapPlace at) {
    int cell = 0;
    if (!ReadWholeNumber(value, cell) || cell < LevelMap::kSmallestCell || cell > LevelMap::kLargestCell) {
      _map.Fail(at, "cell is a whole number of world units from 1 to 4, not " + Quoted(value));
    }
    _map.cell = cell;
  }

  void ReadTutorial(std::string_view value, MapPlace at) {
    if (value != "yes" && value != "no") _map.Fail(at, "tutorial is yes or no, not " + Quoted(value));
    _map.tutorial = value == "yes";
  }

  // Checks each number against the key's limits, both included, and reports the word that breaks
  // them: `rivals: 3, 5, 100` fails at column 15, where the 100 stands, because the most is 99.
  // The count of numbers is not checked here, and a value of commas alone gives an empty list.
  void ReadWholeNumbers(const MapHeaderKey& key, std::string_view value, MapPlace at, MapHeaderValue& read) {
    for (auto [word, column] : Words(value, at.column)) {
      int number = 0;
      bool fits = ReadWholeNumber(word, number) && number >= key.least && number <= key.most;
      if (!fits) {
        _map.Fail(MapPlace{at.line, column}, std::string(key.key) + " takes whole numbers from " +
                                                 std::to_string(int(key.least)) + " to " +
                                                 std::to_string(int(key.most)) + ", not " + Quoted(word));
      }
      read.wholeNumbers.push_back(number);
    }
  }

  void CheckText(const MapHeaderKey& key, std::string_view value, MapPlace at) {
    if (value.size() <= static_cast<size_t>(key.most)) return;
    _map.Fail(at, std::string(key.key) + " is at most " + std::to_string(int(key.most)) + " characters long, not " +
                      std::to_string(value.size()));
  }

  // Takes the words in pairs, a name and its number: `damage 2 radius 4` stores 2 under damage and
  // 4 under radius. A name given twice keeps its last number, and a name left out is simply not
  // stored, so NamedNumber answers with its fallback.
  void ReadNamedNumbers(const MapHeaderKey& key, std::string_view value, MapPlace at, MapHeaderValue& read) {
    auto words = Words(value, at.column);
    for (size_t i = 0; i < words.size(); i += 2) {
      auto [name, column] = words[i];
      bool known = std::find(key.names.begin(), key.names.end(), name) != key.names.end();
      if (!known) _map.Fail(MapPlace{at.line, column}, std::string(key.key) + " has no setting " + Quoted(name));
      float number = 0;
      // The test on i + 1 comes first, so a name at the end of the line does not read past the
      // words.
      bool fits =
          i + 1 < words.size() && ReadNumber(words[i + 1].first, number) && number >= key.least && number <= key.most;
      if (!fits) {
        // When the number is missing there is no word to point at, so the message points at its
        // name.
        MapPlace numberAt{at.line, i + 1 < words.size() ? words[i + 1].second : column};
        _map.Fail(numberAt, std::string(key.key) + " " + std::string(name) + " needs a number from " +
                                std::to_string(int(key.least)) + " to " + std::to_string(int(key.most)));
      }
      read.namedNumbers[std::string(name)] = number;
    }
  }

  void ReadRows(const std::vector<Line>& lines, size_t first) {
    // Blank lines at the end of the file are not rows.
    size_t last = lines.size();
    while (last > first && IsBlank(lines[last - 1].text)) --last;
    // Comments may stand before the first row or after the last. A row cannot itself begin with
    // "//", as it would be skipped here.
    for (size_t i = first; i < last; ++i) {
      if (IsComment(lines[i].text)) continue;
      // Only the end is trimmed: spaces at the start of a row count towards its length and keep
      // the later characters in their columns.
      std::string_view row = TrimEnd(lines[i].text);
      if (_map.rows.empty()) _map.firstRowLine = lines[i].number;
      int expectedLine = _map.firstRowLine + static_cast<int>(_map.rows.size());
      if (lines[i].number != expectedLine) {
        _map.Fail(MapPlace{lines[i].number, 1}, "comments cannot split the map's rows");
      }
      // Must run before the row is added, because the row limit and the comparison with the first
      // row look at the rows read so far.
      CheckRowSize(row, lines[i].number);
      _map.rows.emplace_back(row);
    }
    if (_map.rows.empty())
      _map.Fail(MapPlace{static_cast<int>(lines.size()) + 1, 1}, "the map has no rows after 'map:'");
  }

  void CheckRowSize(std::string_view row, int lineNumber) {
    // Only blank lines at the very end of the file were dropped, so one right after `map:` or
    // between the last row and a closing comment is refused here.
    if (row.empty()) _map.Fail(MapPlace{lineNumber, 1}, "an empty line inside the map");
    if (static_cast<int>(row.size()) > kMostColumns) {
      _map.Fail(MapPlace{lineNumber, kMostColumns + 1},
                "a map row is at most " + std::to_string(kMostColumns) + " characters");
    }
    // With 128 rows already stored, this line would be the 129th.
    if (static_cast<int>(_map.rows.size()) >= kMostRows) {
      _map.Fail(MapPlace{lineNumber, 1}, "a map has at most " + std::to_string(kMostRows) + " rows");
    }
    if (!_map.rows.empty() && row.size() != _map.rows.front().size()) {
      // Points at the first column where the two lengths differ: against a first row of 10, a row
      // of 8 fails at column 9 and a row of 12 at column 11.
      int column = static_cast<int>(std::min(row.size(), _map.rows.front().size())) + 1;
      _map.Fail(MapPlace{lineNumber, column},
                "this row is " + std::to_string(row.size()) + " characters long, the first " +
                    std::to_string(_map.rows.front().size()) + ": every row is as long as the first");
    }
  }

  std::string_view _text;
  LevelMap _map;
  // Still reading the comment the file opens with.
  bool _ideaOpen = true;
  std::set<std::string> _seenKeys;
};

}  // namespace

// An absent key gives a shared empty list, so callers need no null check but cannot tell it from a
// key whose list is empty.
const std::vector<int>& LevelMap::WholeNumbers(std::string_view key) const {
  static const std::vector<int> none;
  auto found = headers.find(key);
  return found == headers.end() ? none : found->second.wholeNumbers;
}

const std::string& LevelMap::Text(std::string_view key) const {
  static const std::string none;
  auto found = headers.find(key);
  return found == headers.end() ? none : found->second.text;
}

// The fallback serves both a missing key and a missing name: with `frost: damage 2`, asking for
// radius returns it.
float LevelMap::NamedNumber(std::string_view key, std::string_view name, float fallback) const {
  auto found = headers.find(key);
  if (found == headers.end()) return fallback;
  auto number = found->second.namedNumbers.find(name);
  return number == found->second.namedNumbers.end() ? fallback : number->second;
}

std::string LevelMap::Where(MapPlace at) const {
  return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

void LevelMap::Fail(MapPlace at, const std::string& what) const { throw LoadError(Where(at) + ": " + what); }

// Makes file text fit for a message. The limit counts characters rather than bytes, so a UTF-8
// character is not cut in half, and an escaped byte counts as one although it prints as four. The
// dots stand outside the closing quote, which shows that they are not part of the file's text.
std::string QuoteMapText(std::string_view text) {
  std::string quoted = "'";
  size_t characters = 0;
  size_t i = 0;
  for (; i < text.size() && characters < kLongestQuote; ++characters) {
    size_t bytes = PrintingCharacterBytes(text.substr(i));
    if (bytes == 0) {
      static constexpr char kHex[] = "0123456789abcdef";
      unsigned char byte = static_cast<unsigned char>(text[i]);
      // The high half of the byte comes first, so 0x1B is written as \x1b.
      quoted += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
      bytes = 1;
    } else {
      quoted.append(text.substr(i, bytes));
    }
    i += bytes;
  }
  quoted += "'";
  if (i < text.size()) quoted += "...";
  return quoted;
}

// Besides ground, cell and tutorial, a header key must be listed here to be accepted. For Text the
// last limit is the greatest length; for the number kinds the two limits bound each number, both
// included. Keep the limits whole, since messages print them cut to int.
const std::vector<MapHeaderKey>& MapHeaderKeys() {
  static const std::vector<MapHeaderKey> keys{
      // A line of advice at the foot of the screen for the whole level, as tutorial maps give.
      {"hint", MapHeaderKind::Text, {}, 0, 60},
      // The player's start level (1 when absent).
      {"player", MapHeaderKind::WholeNumberList, {}, 1, 99, 'P'},
      // A rival's start level, for each R.
      {"rivals", MapHeaderKind::WholeNumberList, {}, 1, 99, 'R'},
      // The levels a booster adds, for each +.
      {"boosters", MapHeaderKind::WholeNumberList, {}, 1, 99, '+'},
      // What every trap of a kind costs and how far it reaches: `frost: damage 2 radius 4`.
      {"frost", MapHeaderKind::NamedNumbers, {"damage", "radius"}, 0, 50},
      {"light", MapHeaderKind::NamedNumbers, {"damage", "radius"}, 0, 50},
      {"bomb", MapHeaderKind::NamedNumbers, {"damage", "radius"}, 0, 50},
      {"rocket", MapHeaderKind::NamedNumbers, {"damage", "radius"}, 0, 50},
      // How far every archer post shoots and how many seconds it waits between arrows.
      {"archer", MapHeaderKind::NamedNumbers, {"range", "period"}, 1, 100},
  };
  return keys;
}

LevelMap ReadLevelMap(const std::string& text, const std::string& file) { return MapReader(text, file).Read(); }

}  // namespace tc
