// Scene files for tests: a throwaway assets folder with scenes and prefabs written into it.
#pragma once

#include <string>

#include "tests/engine/platform/temp_folder.h"

namespace tc {

class AssetsFolder {
 public:
  AssetsFolder() {
    std::filesystem::create_directories(_folder / "scenes");
    std::filesystem::create_directories(_folder / "prefabs");
  }
  const std::filesystem::path& Path() const { return _folder.Path(); }
  std::filesystem::path Scene(const std::string& name) const { return _folder / ("scenes/" + name + ".json"); }
  std::filesystem::path Prefab(const std::string& name) const { return _folder / ("prefabs/" + name + ".json"); }
  void WriteScene(const std::string& name, const std::string& text) const { WriteFile(Scene(name), text); }
  void WritePrefab(const std::string& name, const std::string& text) const { WriteFile(Prefab(name), text); }

 private:
  TempFolder _folder;
};

}  // namespace tc
