#include "engine/scene/asset_library.h"

#include <fstream>
#include <iterator>

#include "engine/scene/load_error.h"
#include "engine/scene/scene_formats.h"
#include "engine/scene/scene_limits.h"

namespace tc {

namespace {

// In one read when the size is known (a level is a large file); byte by byte otherwise (a pipe).
std::string ReadWhole(std::ifstream& stream) {
  stream.seekg(0, std::ios::end);
  std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  if (size < 0 || !stream) {
    stream.clear();
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  }
  std::string text(static_cast<size_t>(size), '\0');
  stream.read(text.data(), size);
  text.resize(static_cast<size_t>(stream.gcount()));
  return text;
}

std::string ReadTextFile(const std::filesystem::path& file) {
  // A folder opens as a stream on some systems and then reads as nothing.
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) throw LoadError(file.string() + ": is a folder, not a file");
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw LoadError(file.string() + ": cannot be read (missing or not permitted)");
  std::uintmax_t bytes = std::filesystem::file_size(file, error);
  if (!error && bytes > kLargestSceneFileBytes) {
    throw LoadError(file.string() + ": " + std::to_string(bytes) + " bytes, more than the " +
                    std::to_string(kLargestSceneFileBytes) + " a file may hold");
  }
  return ReadWhole(stream);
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
  if (found != _prefabs.end()) return found->second;
  nlohmann::json document = ReadJsonFile(PrefabPath(name));
  return _prefabs.emplace(std::string(name), std::move(document)).first->second;
}

nlohmann::json AssetLibrary::ReadSceneFile(const std::filesystem::path& file) {
  const SceneFormat* format = FormatOf(file);
  if (!format || !format->translate) return ReadJsonFile(file);
  return format->translate(ReadTextFile(file), file.string());
}

nlohmann::json AssetLibrary::ReadJsonFile(const std::filesystem::path& file) {
  std::string text = ReadTextFile(file);
  nlohmann::json document = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) {
    // Parse again with exceptions only to learn where it broke.
    try {
      nlohmann::json again = nlohmann::json::parse(text);
      (void)again;
    } catch (const nlohmann::json::parse_error& error) {
      throw LoadError(file.string() + ": not valid JSON (" + error.what() + ")");
    }
    throw LoadError(file.string() + ": not valid JSON");
  }
  return document;
}

}  // namespace tc
