// MaterialLibrary: the named materials of assets/materials.json, shared by every renderer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/render/material.h"

namespace tc {

class Engine;

// materials.json maps each name to its colours:
//   {"Sand": {"color": [0.9, 0.8, 0.5, 1], "colors": {"_EmissionColor": [0, 0, 0, 1]}}}
class MaterialLibrary : public EngineModule {
 public:
  explicit MaterialLibrary(Engine& engine) : _engine(engine) {}

  // Null when no material has that name. The file is read on first use; a damaged file throws a
  // LoadError naming it (every later call throws the same), a missing file is an empty library.
  SharedMaterial Find(std::string_view name);
  std::vector<std::string> Names();
  // Adds or replaces a material, for scenes and tests built in code.
  SharedMaterial Add(Material material);

  // The parsing, on its own so a file's content can be checked without an engine.
  static std::map<std::string, SharedMaterial, std::less<>> Parse(const nlohmann::json& document,
                                                                  const std::string& file);

 private:
  void EnsureLoaded();

  Engine& _engine;
  bool _loaded = false;
  std::string _loadError;
  std::map<std::string, SharedMaterial, std::less<>> _materials;
};

}  // namespace tc
