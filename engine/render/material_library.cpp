/*
 * Loads the named materials once, on the first Find or Names, and hands them out as shared
 * pointers to const. EnsureLoaded reads the file and Parse builds a separate map, which is merged
 * into `_materials` only after the whole document has parsed, so a damaged entry leaves nothing
 * half loaded. Add writes to the same map without starting the load: a material added before it
 * gives way to one of the same name in the file, and one added after it replaces the file's.
 */
#include "engine/render/material_library.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"

namespace tc {

namespace {

Color ReadColor(const nlohmann::json& value, const std::string& where) {
  if (!value.is_array() || value.size() != 4) throw LoadError(where + ": a colour is an array of 4 numbers");
  Color color;
  for (int i = 0; i < 4; ++i) {
    const nlohmann::json& channel = value[static_cast<size_t>(i)];
    // Whole numbers pass as well, so [1, 0, 0, 1] is a valid colour.
    if (!channel.is_number()) throw LoadError(where + ": a colour is an array of 4 numbers");
    color[i] = channel.get<float>();
  }
  return color;
}

}  // namespace

std::map<std::string, SharedMaterial, std::less<>> MaterialLibrary::Parse(const nlohmann::json& document,
                                                                          const std::string& file) {
  if (!document.is_object()) throw LoadError(file + ": expected an object mapping material names to materials");
  std::map<std::string, SharedMaterial, std::less<>> materials;
  for (const auto& [name, description] : document.items()) {
    std::string where = file + ": material '" + name + "'";
    if (!description.is_object()) throw LoadError(where + ": expected an object");
    // Without a "color" key the material keeps the constructor's default, Color(1).
    auto material = std::make_shared<Material>(name);
    for (const auto& [key, value] : description.items()) {
      if (key == "color") {
        material->SetColor(ReadColor(value, where + " color"));
      } else if (key == "colors") {
        if (!value.is_object()) throw LoadError(where + ": \"colors\" maps property names to colours");
        for (const auto& [property, color] : value.items()) {
          // A "_Color" entry here sets the main colour. JSON objects of this type iterate in key
          // order, so "color" is handled before "colors" and the "_Color" entry wins.
          material->SetColor(property, ReadColor(color, where + " " + property));
        }
      } else {
        throw LoadError(where + ": unknown key '" + key + "'");
      }
    }
    materials.emplace(name, std::move(material));
  }
  return materials;
}

void MaterialLibrary::EnsureLoaded() {
  if (_loaded) {
    if (!_loadError.empty()) throw LoadError(_loadError);
    return;
  }
  // Set before the file is touched, so neither a missing nor a damaged file is tried again; later
  // calls use the empty result or rethrow the stored message.
  _loaded = true;
  std::filesystem::path file = _engine.Assets().Root() / "materials.json";
  std::error_code ignored;
  // With the error code passed in, a failed check does not throw and counts as a missing file.
  if (!std::filesystem::exists(file, ignored)) return;
  try {
    auto parsed = Parse(AssetLibrary::ReadJsonFile(file), file.string());
    // Materials added in code before the first look-up stay unless the file names them too.
    for (auto& [name, material] : parsed) _materials[name] = std::move(material);
  } catch (const LoadError& error) {
    _loadError = error.what();
    throw;
  }
}

SharedMaterial MaterialLibrary::Find(std::string_view name) {
  EnsureLoaded();
  auto found = _materials.find(name);
  return found == _materials.end() ? nullptr : found->second;
}

std::vector<std::string> MaterialLibrary::Names() {
  EnsureLoaded();
  std::vector<std::string> names;
  for (const auto& [name, material] : _materials) names.push_back(name);
  return names;
}

SharedMaterial MaterialLibrary::Add(Material material) {
  auto shared = std::make_shared<const Material>(std::move(material));
  // Replacing swaps the pointer in the map only: whoever already holds the earlier material of
  // that name keeps it.
  _materials[shared->Name()] = shared;
  return shared;
}

}  // namespace tc
