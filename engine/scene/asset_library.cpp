#include "engine/scene/asset_library.h"

#include <fstream>
#include <iterator>

#include "engine/scene/load_error.h"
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

std::filesystem::path AssetLibrary::ScenePath(std::string_view name) const {
  if (!IsPlainName(name)) throw LoadError("bad scene name '" + std::string(name) + "'");
  return _root / "scenes" / (std::string(name) + ".json");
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

nlohmann::json AssetLibrary::ReadJsonFile(const std::filesystem::path& file) {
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
  std::string text = ReadWhole(stream);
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
