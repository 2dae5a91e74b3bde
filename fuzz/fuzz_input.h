// Helpers shared by the fuzz targets: the input as a file in a scratch folder of this process, loaded
// the way the game loads it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runner/headless_runner.h"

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

// Loads the scene file the way the game does on `--scene FILE`. A refusal (LoadError) is the right
// outcome for a bad file; anything else the load throws escapes and is reported as a fault.
inline void LoadAsTheGameDoes(const std::filesystem::path& file, const std::filesystem::path& assets) {
  RunnerOptions options;
  options.assetsFolder = assets;
  options.logToStderr = false;
  HeadlessRunner runner(options);
  runner.LoadScene(file.string());
}

// Writes the input as a scene file named `fileName` (its extension picks the format) and loads it
// against the real prefabs.
inline void LoadSceneFile(const std::uint8_t* data, std::size_t size, const char* fileName) {
  std::filesystem::path file = ScratchFolder() / fileName;
  WriteFile(file, Text(data, size));
  LoadAsTheGameDoes(file, TC_SOURCE_ASSETS);
}

// An assets folder of this process holding only `relativePath` with the input, for the libraries
// that read one file of the assets on first use.
inline std::filesystem::path AssetsHolding(const std::uint8_t* data, std::size_t size,
                                           const std::filesystem::path& relativePath) {
  std::filesystem::path assets = ScratchFolder() / "single";
  std::filesystem::create_directories((assets / relativePath).parent_path());
  WriteFile(assets / relativePath, Text(data, size));
  return assets;
}

}  // namespace tc::fuzz
