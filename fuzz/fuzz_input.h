// Helpers shared by the fuzz targets: the input as JSON, and a scratch folder of this process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/scene_validator.h"

namespace tc::fuzz {

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Null for bytes that are not JSON: the parser itself is exercised either way.
inline std::optional<nlohmann::json> Json(const std::uint8_t* data, std::size_t size) {
  nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return std::nullopt;
  return document;
}

// A folder of this fuzzing process, removed when it ends; targets that read files write them here.
class ScratchFolderOwner {
 public:
  ScratchFolderOwner() {
    // In memory where the system offers it: the store syncs every write, which a disk makes slow.
    std::error_code error;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                     ? std::filesystem::path("/dev/shm")
                                     : std::filesystem::temp_directory_path();
    _path = base / ("tc-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~ScratchFolderOwner() {
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

inline const std::filesystem::path& ScratchFolder() {
  static const ScratchFolderOwner owner;
  return owner.Path();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Writes the input as a scene file named `fileName` (its extension picks the format) and checks
// it against the real prefabs, the way validate-scene does.
inline void CheckSceneFile(const std::uint8_t* data, std::size_t size, const char* fileName) {
  std::filesystem::path file = ScratchFolder() / fileName;
  WriteFile(file, Text(data, size));
  ValidateSceneFile(file, TC_SOURCE_ASSETS);
}

}  // namespace tc::fuzz
