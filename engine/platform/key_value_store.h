// Key-value store: the game's saved integers, kept in one JSON file rewritten atomically on change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace tc {

class Logger;

// The numbers a stored key is given a meaning in. The game registers the range of every key it
// reads; a file holding a value outside its key's range is set aside as a damaged one is, and the
// values in range are kept. Keys without a range may hold any 32-bit integer.
struct StoredRange {
  std::string_view key;
  std::int32_t least;
  std::int32_t most;
};
// Called from static initialisers, as component types register; returns true.
bool RegisterStoredRanges(std::span<const StoredRange> ranges);
// The registered range of `key`, or null.
const StoredRange* FindStoredRange(std::string_view key);

class KeyValueStore {
 public:
  // Memory only: nothing is read or written.
  explicit KeyValueStore(Logger& log);
  enum class Access {
    ReadWrite,
    // The folder belongs to another run: the file is read, never written, moved or tidied.
    ReadOnly,
  };
  // Loads the file; a damaged one is set aside and the store starts from defaults.
  KeyValueStore(std::filesystem::path file, Logger& log, Access access = Access::ReadWrite);

  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  void DeleteKey(std::string_view key);
  const std::map<std::string, std::int32_t, std::less<>>& Values() const { return _values; }
  // Why the last change could not be written (empty while every write succeeds).
  const std::string& SaveProblem() const { return _saveProblem; }

 private:
  void Load();
  void RemoveLeftoverTemporaries();
  void SetAside(std::string_view problem, std::string_view outcome = "starting from defaults");
  void Save();

  Logger& _log;
  std::filesystem::path _file;  // empty: memory only
  Access _access = Access::ReadWrite;
  std::map<std::string, std::int32_t, std::less<>> _values;
  std::string _saveProblem;
};

}  // namespace tc
