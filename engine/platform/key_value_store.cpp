#include "engine/platform/key_value_store.h"

#include "engine/platform/bounded_file.h"
#include "engine/platform/file_replace.h"
#include "engine/platform/log.h"

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

namespace tc {

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += suffix;
  return result;
}

// A store holds a dozen integers; a file far larger is not one, and is not read into memory.
constexpr std::uintmax_t kLargestStoreBytes = 1024 * 1024;

// The offending value as JSON, cut short so a large one cannot flood the log line. Arrays and
// objects are only named: writing one out recurses, and a damaged file can nest past the stack.
std::string Shown(const nlohmann::json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  constexpr std::size_t longest = 40;
  std::string text = value.dump();
  if (text.size() <= longest) return text;
  std::size_t cut = longest;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // keep whole UTF-8 characters
  return text.substr(0, cut) + "...";
}

// Returns what is wrong with the value, or nothing when it is a 32-bit integer.
std::optional<std::string> CheckValue(const std::string& key, const nlohmann::json& value) {
  if (!value.is_number_integer()) return "key \"" + key + "\" holds " + Shown(value) + ", which is not an integer";
  bool fits = value.is_number_unsigned()
                  ? value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int32_t>::max())
                  : value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                        value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!fits) return "key \"" + key + "\" holds " + Shown(value) + ", outside the 32-bit integer range";
  return std::nullopt;
}

// Parses the file's text into values, or says what is wrong with it.
std::optional<std::string> ParseStore(const std::string& text,
                                      std::map<std::string, std::int32_t, std::less<>>& values) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    return "not valid JSON: parse error at byte " + std::to_string(error.byte);
  } catch (const nlohmann::json::exception&) {
    return "not valid JSON";
  }
  if (!document.is_object()) return std::string("not a JSON object but ") + document.type_name();
  for (const auto& [key, value] : document.items()) {
    if (std::optional<std::string> problem = CheckValue(key, value)) return problem;
    values[key] = value.get<std::int32_t>();
  }
  return std::nullopt;
}

std::vector<StoredRange>& RegisteredRanges() {
  static std::vector<StoredRange> ranges;
  return ranges;
}

// Drops every value outside its key's range; says what the first one was.
std::optional<std::string> DropValuesOutOfRange(std::map<std::string, std::int32_t, std::less<>>& values) {
  std::optional<std::string> first;
  for (auto entry = values.begin(); entry != values.end();) {
    const StoredRange* range = FindStoredRange(entry->first);
    if (!range || (entry->second >= range->least && entry->second <= range->most)) {
      ++entry;
      continue;
    }
    if (!first) {
      first = "key \"" + entry->first + "\" holds " + std::to_string(entry->second) + ", outside its range " +
              std::to_string(range->least) + " to " + std::to_string(range->most);
    }
    entry = values.erase(entry);
  }
  return first;
}

// Picks "<file>.damaged", or the first free "<file>.damaged.N", so earlier copies are kept.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  std::filesystem::path candidate = WithSuffix(file, ".damaged");
  std::error_code error;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++n)
    candidate = WithSuffix(file, ".damaged." + std::to_string(n));
  return candidate;
}

}  // namespace

bool RegisterStoredRanges(std::span<const StoredRange> ranges) {
  RegisteredRanges().insert(RegisteredRanges().end(), ranges.begin(), ranges.end());
  return true;
}

const StoredRange* FindStoredRange(std::string_view key) {
  for (const StoredRange& range : RegisteredRanges()) {
    if (range.key == key) return &range;
  }
  return nullptr;
}

KeyValueStore::KeyValueStore(Logger& log) : _log(log) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, Logger& log, Access access)
    : _log(log), _file(std::move(file)), _access(access) {
  Load();
  if (_access == Access::ReadOnly) _file.clear();
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto found = _values.find(key);
  return found == _values.end() ? defaultValue : found->second;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  auto found = _values.find(key);
  // An unchanged value is still written while the last write failed: that is the retry.
  if (found != _values.end() && found->second == value && _saveProblem.empty()) return;
  if (found == _values.end())
    _values.emplace(std::string(key), value);
  else
    found->second = value;
  Save();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  auto found = _values.find(key);
  if (found == _values.end()) return;
  _values.erase(found);
  Save();
}

void KeyValueStore::Load() {
  if (_file.empty()) return;

  if (_access == Access::ReadWrite) RemoveLeftoverTemporaries();
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(_file, error))) return;
  if (!std::filesystem::is_regular_file(_file, error)) {
    SetAside("not a regular file");
    return;
  }

  std::string problem;
  std::optional<BoundedText> read = ReadAtMost(_file, kLargestStoreBytes, problem);
  if (!read) {
    SetAside(problem);
    return;
  }
  if (read->tooLarge) {
    SetAside("over " + std::to_string(kLargestStoreBytes) + " bytes, more than a store ever holds");
    return;
  }
  std::map<std::string, std::int32_t, std::less<>> values;
  if (std::optional<std::string> parseProblem = ParseStore(read->text, values)) {
    SetAside(*parseProblem);
    return;
  }
  std::optional<std::string> outOfRange = DropValuesOutOfRange(values);
  _values = std::move(values);
  if (!outOfRange) return;
  // The file is kept for rescue by hand as a damaged one is; what it held in range carries on.
  SetAside(*outOfRange, "keeping its values in range");
  Save();
}

void KeyValueStore::RemoveLeftoverTemporaries() {
  // A leftover temporary file means a write was interrupted before its rename: the real file
  // still holds the last complete state, so the fragment is only clutter. Only the run that
  // holds the folder gets here, so none of them is another run's write under way.
  std::error_code error;
  std::filesystem::path folder = _file.parent_path().empty() ? std::filesystem::path(".") : _file.parent_path();
  std::string prefix = _file.filename().string() + ".tmp";
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (!entry->path().filename().string().starts_with(prefix)) continue;
    std::error_code removeError;
    if (std::filesystem::remove(entry->path(), removeError))
      _log.Log("store: removed " + entry->path().string() + " left by an interrupted write");
  }
}

void KeyValueStore::SetAside(std::string_view problem, std::string_view outcome) {
  std::string what = "store file " + _file.string() + " is damaged (" + std::string(problem) + ")";
  if (_access == Access::ReadOnly) {
    _log.Error(what + "; " + std::string(outcome) + " and leaving it to the run that uses its folder");
    _file.clear();
    return;
  }
  std::filesystem::path aside = FreeDamagedName(_file);
  std::error_code error;
  std::filesystem::rename(_file, aside, error);
  if (!error) {
    _log.Error(what + "; moved it to " + aside.string() + " and " + std::string(outcome));
    return;
  }
  // The damaged file could still be rescued by hand, so it must not be overwritten.
  _log.Error(what + " and could not be moved to " + aside.string() + " (" + error.message() + "); " +
             std::string(outcome) + " and not saving this run");
  _file.clear();
}

void KeyValueStore::Save() {
  if (_file.empty()) return;

  nlohmann::json document = nlohmann::json::object();
  for (const auto& [key, value] : _values) document[key] = value;
  std::string text = document.dump(2) + "\n";

  std::error_code error;
  std::filesystem::path folder = _file.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);

  std::optional<std::string> problem = ReplaceFile(_file, text);
  if (problem) {
    // Said once: a folder that cannot be written fails every later change the same way.
    if (_saveProblem.empty()) _log.Error("store: " + *problem + "; changes are kept for this run only");
    _saveProblem = *problem;
    return;
  }
  _saveProblem.clear();
}

}  // namespace tc
