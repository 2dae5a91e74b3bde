// AssetLibrary: finds scene and prefab files under the assets folder and reads them as JSON.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

// Where a scene comes from: the name the game knows it by, and the file it is read from.
struct SceneSource {
  std::string name;
  std::filesystem::path file;
};

class AssetLibrary {
 public:
  explicit AssetLibrary(std::filesystem::path root) : _root(std::move(root)) {}

  const std::filesystem::path& Root() const { return _root; }
  // A plain name is looked up in the folder of every scene format (scenes/X.json, levels/X.level;
  // a name with files in two is an error). A name that ends in a scene format's extension is the
  // path of that file, wherever it is, named by its stem; that name then stands for the file for
  // the rest of the run, so the level reloads from it. Throws a LoadError for anything else.
  SceneSource FindScene(std::string_view nameOrPath);
  // Throws a LoadError for a name that could reach outside the assets folder.
  std::filesystem::path PrefabPath(std::string_view name) const;

  // A prefab's JSON, parsed once per process (again if its file changes) and kept.
  const nlohmann::json& Prefab(std::string_view name);

  // Reads and parses a JSON file; a missing, unreadable or malformed file throws a LoadError that
  // names it.
  static nlohmann::json ReadJsonFile(const std::filesystem::path& file);
  // The same file's text before parsing, bounded as ReadJsonFile bounds it: a cache keyed by the
  // text parses only what it has not seen.
  static std::string ReadJsonText(const std::filesystem::path& file);
  // A file's text for a format's own reader, bounded: past the limit it is cut just beyond it, and
  // every reader refuses text that long.
  static std::string ReadFormatText(const std::filesystem::path& file);
  // A scene file of any format, as scene JSON; the format is the file's extension.
  static nlohmann::json ReadSceneFile(const std::filesystem::path& file);
  // The same in two steps: the file's text, bounded as its format wants, then that text as scene
  // JSON. The text alone tells whether a scene built from the file before is still what it says.
  static std::string ReadSceneText(const std::filesystem::path& file);
  static nlohmann::json TranslateSceneText(const std::string& text, const std::filesystem::path& file);
  // Names are plain: letters, digits, '_', '-', '.', and '/' between them; no "..".
  static bool IsPlainName(std::string_view name);

 private:
  std::filesystem::path _root;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> _prefabs;
  // Scenes first named by a path, by the name they go by.
  std::map<std::string, std::filesystem::path, std::less<>> _scenesByPath;
};

}  // namespace tc
