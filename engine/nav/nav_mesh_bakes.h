// NavMeshBakes: navigation meshes kept in a folder, one file per build input, so that a level's
// mesh is built once per install instead of at the start of every run. A file that belongs to
// other input, or whose bytes were damaged, is refused; the mesh is then built and written anew.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tc {

class NavMeshBakes {
 public:
  explicit NavMeshBakes(std::filesystem::path folder) : _folder(std::move(folder)) {}

  // The mesh data baked for `key`. Nothing when no file is there; when one is there but unfit,
  // nothing and the reason in `problem`.
  std::optional<std::string> Read(std::string_view key, std::string& problem) const;
  // Written beside the file and renamed over it, so a crash leaves no half file behind. False when
  // the folder takes no file (the mesh is then simply built again next time).
  bool Write(std::string_view key, std::string_view data) const;
  // The file that holds the mesh of `key`, named after its hash.
  std::filesystem::path FileOf(std::string_view key) const;

 private:
  std::filesystem::path _folder;
};

}  // namespace tc
