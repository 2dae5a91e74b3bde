#include "engine/platform/key_value_store.h"

#include "engine/platform/bounded_file.h"
#include "engine/platform/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

namespace tc {

namespace {

std::string ErrnoMessage() { return std::error_code(errno, std::generic_category()).message(); }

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

// Picks "<file>.damaged", or the first free "<file>.damaged.N", so earlier copies are kept.
std::filesystem::path FreeDamagedName(const std::filesystem::path& file) {
  std::filesystem::path candidate = WithSuffix(file, ".damaged");
  std::error_code error;
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate, error)); ++n)
    candidate = WithSuffix(file, ".damaged." + std::to_string(n));
  return candidate;
}

bool WriteAll(int descriptor, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    written += std::size_t(count);
  }
  return true;
}

// Writes the text to the file and forces it to the disk; says what went wrong, if anything.
std::optional<std::string> WriteDurably(const std::filesystem::path& file, const std::string& text) {
  int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (descriptor < 0) return "cannot create " + file.string() + " (" + ErrnoMessage() + ")";
  bool ok = WriteAll(descriptor, text) && ::fsync(descriptor) == 0;
  std::string reason = ok ? "" : ErrnoMessage();
  if (::close(descriptor) != 0 && ok) {
    ok = false;
    reason = ErrnoMessage();
  }
  if (ok) return std::nullopt;
  return "cannot write " + file.string() + " (" + reason + ")";
}

// Makes the rename itself durable; a failure here loses nothing already written, so it is not reported.
void SyncFolder(const std::filesystem::path& folder) {
  int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

KeyValueStore::KeyValueStore(Logger& log) : _log(log) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, Logger& log) : _log(log), _file(std::move(file)) { Load(); }

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto found = _values.find(key);
  return found == _values.end() ? defaultValue : found->second;
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
  auto found = _values.find(key);
  if (found != _values.end() && found->second == value) return;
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

  // A leftover temporary file means a write was interrupted before its rename: the real file
  // still holds the last complete state, so the fragment is only clutter.
  std::error_code error;
  std::filesystem::path temporary = WithSuffix(_file, ".tmp");
  if (std::filesystem::remove(temporary, error))
    _log.Log("store: removed " + temporary.string() + " left by an interrupted write");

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
  _values = std::move(values);
}

void KeyValueStore::SetAside(std::string_view problem) {
  std::filesystem::path aside = FreeDamagedName(_file);
  std::error_code error;
  std::filesystem::rename(_file, aside, error);
  std::string what = "store file " + _file.string() + " is damaged (" + std::string(problem) + ")";
  if (!error) {
    _log.Error(what + "; moved it to " + aside.string() + " and starting from defaults");
    return;
  }
  // The damaged file could still be rescued by hand, so it must not be overwritten.
  _log.Error(what + " and could not be moved to " + aside.string() + " (" + error.message() +
             "); starting from defaults and not saving this run");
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

  // Write beside the file and rename over it: a crash leaves either the old or the new file whole.
  std::filesystem::path temporary = WithSuffix(_file, ".tmp");
  std::optional<std::string> problem = WriteDurably(temporary, text);
  if (!problem) {
    std::filesystem::rename(temporary, _file, error);
    if (error) problem = "cannot replace " + _file.string() + " (" + error.message() + ")";
  }
  if (problem) {
    std::filesystem::remove(temporary, error);
    // Said once: a folder that cannot be written fails every later change the same way.
    if (_saveProblem.empty()) _log.Error("store: " + *problem + "; changes are kept for this run only");
    _saveProblem = *problem;
    return;
  }
  _saveProblem.clear();
  SyncFolder(folder);
}

}  // namespace tc
