// Key-value store: the game's saved integers, kept in one JSON file rewritten atomically on change.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tc {

class Logger;

class KeyValueStore {
 public:
  // Memory only: nothing is read or written.
  explicit KeyValueStore(Logger& log);
  // Loads the file; a damaged one is set aside and the store starts from defaults.
  KeyValueStore(std::filesystem::path file, Logger& log);

  bool HasKey(std::string_view key) const;
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetInt(std::string_view key, std::int32_t value);
  void DeleteKey(std::string_view key);
  // Why the last change could not be written (empty while every write succeeds).
  const std::string& SaveProblem() const { return _saveProblem; }

 private:
  void Load();
  void SetAside(std::string_view problem);
  void Save();

  Logger& _log;
  std::filesystem::path _file;  // empty: memory only
  std::map<std::string, std::int32_t, std::less<>> _values;
  std::string _saveProblem;
};

}  // namespace tc
