// AssetLibrary: finds scene and prefab files under the assets folder and reads them as JSON.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

class AssetLibrary {
 public:
  explicit AssetLibrary(std::filesystem::path root) : _root(std::move(root)) {}

  const std::filesystem::path& Root() const { return _root; }
  // Throw a LoadError for a name that could reach outside the assets folder.
  std::filesystem::path ScenePath(std::string_view name) const;
  std::filesystem::path PrefabPath(std::string_view name) const;

  // A prefab's JSON, read once and kept.
  const nlohmann::json& Prefab(std::string_view name);

  // Reads and parses a JSON file; a missing, unreadable or malformed file throws a LoadError that
  // names it.
  static nlohmann::json ReadJsonFile(const std::filesystem::path& file);
  // Names are plain: letters, digits, '_', '-', '.', and '/' between them; no "..".
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path _root;
  std::map<std::string, nlohmann::json, std::less<>> _prefabs;
};

}  // namespace tc
