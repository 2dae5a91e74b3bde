#include "engine/scene/asset_library.h"

#include <memory>
#include <mutex>

#include "engine/platform/bounded_file.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/load_error.h"
#include "engine/scene/scene_formats.h"
#include "engine/scene/scene_limits.h"

namespace tc {

namespace {

// The file's text, at most kLargestSceneFileBytes of it. With `judgedByReader`, a larger file's
// first bytes are returned for the scene format to refuse in its own terms (a map names its line).
std::string ReadBoundedText(const std::filesystem::path& file, bool judgedByReader) {
  // A folder opens as a stream on some systems and then reads as nothing.
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) throw LoadError(file.string() + ": is a folder, not a file");
  std::string problem;
  std::optional<BoundedText> read = ReadAtMost(file, kLargestSceneFileBytes, problem);
  if (!read) throw LoadError(file.string() + ": " + problem);
  if (read->tooLarge && !judgedByReader) {
    throw LoadError(file.string() + ": more than the " + std::to_string(kLargestSceneFileBytes) +
                    " bytes a file may hold");
  }
  return std::move(read->text);
}

// Each prefab file's text as last parsed in this process, with its tree: every engine (a restart,
// a test, a benchmark) starts with an empty library, and parsing the same prefabs again was most
// of a scene build. Reading a file is cheap beside parsing it; the text decides, so a file changed
// on disk is parsed again however quickly it was rewritten.
struct ParsedPrefab {
  std::string text;
  std::shared_ptr<const nlohmann::json> document;
};

std::shared_ptr<const nlohmann::json> ParsedPrefabFile(const std::filesystem::path& file) {
  static std::mutex guard;
  static std::map<std::string, ParsedPrefab, std::less<>> parsed;
  std::string key = file.string();
  std::string text = ReadBoundedText(file, /*judgedByReader=*/false);
  {
    std::lock_guard lock(guard);
    auto found = parsed.find(key);
    if (found != parsed.end() && found->second.text == text) return found->second.document;
  }
  auto document = std::make_shared<const nlohmann::json>(ParseJsonText(text, key));
  std::lock_guard lock(guard);
  parsed[key] = ParsedPrefab{std::move(text), document};
  return document;
}

const SceneFormat* FormatOf(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (const SceneFormat& format : SceneFormats()) {
    if (format.extension == extension) return &format;
  }
  return nullptr;
}

}  // namespace

bool AssetLibrary::IsPlainName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                 c == '.' || c == '/';
    if (!plain) return false;
  }
  return true;
}

SceneSource AssetLibrary::FindScene(std::string_view nameOrPath) {
  std::filesystem::path asPath(nameOrPath);
  if (FormatOf(asPath)) {
    SceneSource source{asPath.stem().string(), asPath};
    _scenesByPath[source.name] = asPath;
    return source;
  }
  if (auto byPath = _scenesByPath.find(nameOrPath); byPath != _scenesByPath.end()) {
    return {byPath->first, byPath->second};
  }
  if (!IsPlainName(nameOrPath)) throw LoadError("bad scene name '" + std::string(nameOrPath) + "'");
  std::string name(nameOrPath);
  std::vector<std::filesystem::path> found;
  for (const SceneFormat& format : SceneFormats()) {
    std::filesystem::path file = _root / format.folder / (name + format.extension);
    std::error_code error;
    if (std::filesystem::exists(file, error)) found.push_back(file);
  }
  if (found.size() > 1) {
    throw LoadError("scene '" + name + "' is both " + found[0].string() + " and " + found[1].string() +
                    "; remove one of them");
  }
  // A missing file is reported by the read, with its name.
  if (found.empty()) return {name, _root / "scenes" / (name + ".json")};
  return {name, found.front()};
}

std::filesystem::path AssetLibrary::PrefabPath(std::string_view name) const {
  if (!IsPlainName(name)) throw LoadError("bad prefab name '" + std::string(name) + "'");
  return _root / "prefabs" / (std::string(name) + ".json");
}

const nlohmann::json& AssetLibrary::Prefab(std::string_view name) {
  auto found = _prefabs.find(name);
  if (found != _prefabs.end()) return *found->second;
  return *_prefabs.emplace(std::string(name), ParsedPrefabFile(PrefabPath(name))).first->second;
}

nlohmann::json AssetLibrary::ReadSceneFile(const std::filesystem::path& file) {
  return TranslateSceneText(ReadSceneText(file), file);
}

std::string AssetLibrary::ReadSceneText(const std::filesystem::path& file) {
  const SceneFormat* format = FormatOf(file);
  // Every format refuses text far shorter than the bound (a map: 256 KiB), at a place in the file.
  return ReadBoundedText(file, /*judgedByReader=*/format && format->translate);
}

nlohmann::json AssetLibrary::TranslateSceneText(const std::string& text, const std::filesystem::path& file) {
  const SceneFormat* format = FormatOf(file);
  if (!format || !format->translate) return ParseJsonText(text, file.string());
  return format->translate(text, file.string());
}

std::string AssetLibrary::ReadFormatText(const std::filesystem::path& file) {
  return ReadBoundedText(file, /*judgedByReader=*/true);
}

nlohmann::json AssetLibrary::ReadJsonFile(const std::filesystem::path& file) {
  return ParseJsonText(ReadJsonText(file), file.string());
}

std::string AssetLibrary::ReadJsonText(const std::filesystem::path& file) {
  return ReadBoundedText(file, /*judgedByReader=*/false);
}

}  // namespace tc
