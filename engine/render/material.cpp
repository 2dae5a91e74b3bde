/*
 * Stores a material's colours and reads and writes material fields as names. The main colour sits
 * apart in `_color`, so the named accessors test for its property name before scanning `_colors`.
 * Changing a colour or copying a material draws a new number from one shared counter. A field read
 * goes through the engine's MaterialLibrary, and a write gives back just the name.
 */
#include "engine/render/material.h"

#include <atomic>

#include "engine/core/engine.h"
#include "engine/render/material_library.h"
#include "engine/scene/load_error.h"

namespace tc {

namespace {

// One counter for every material, so one made where a destroyed one lived never repeats a version.
std::uint64_t NextMaterialVersion() {
  // The increment comes before the return, so the first version is 1 and 0 is not handed out at
  // the start.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

Material::Material() : _version(NextMaterialVersion()) {}

Material::Material(std::string name, Color color)
    : _name(std::move(name)), _color(color), _version(NextMaterialVersion()) {}

// Declaring the copy operations leaves Material without implicit moves, so std::move on a material
// copies it here too.
Material::Material(const Material& other)
    : _name(other._name), _color(other._color), _colors(other._colors), _version(NextMaterialVersion()) {}

Material& Material::operator=(const Material& other) {
  _name = other._name;
  _color = other._color;
  _colors = other._colors;
  _version = NextMaterialVersion();
  return *this;
}

void Material::SetColor(Color color) {
  _color = color;
  _version = NextMaterialVersion();
}

bool Material::HasColor(std::string_view property) const {
  if (property == kMainColorProperty) return true;
  for (const auto& [name, color] : _colors) {
    if (name == property) return true;
  }
  return false;
}

Color Material::GetColor(std::string_view property) const {
  if (property == kMainColorProperty) return _color;
  for (const auto& [name, color] : _colors) {
    if (name == property) return color;
  }
  return Color(0);
}

// The version changes before the branches, so it covers all three outcomes, and also a colour set
// to the value it already had.
void Material::SetColor(std::string_view property, Color color) {
  _version = NextMaterialVersion();
  if (property == kMainColorProperty) {
    _color = color;
    return;
  }
  for (auto& [name, value] : _colors) {
    if (name != property) continue;
    value = color;
    return;
  }
  _colors.emplace_back(std::string(property), color);
}

void FieldCodec<SharedMaterial>::Read(const nlohmann::json& value, SharedMaterial& out, LoadContext& context) {
  if (value.is_null()) {
    out.reset();
    return;
  }
  // What follows relies on Fail not returning: the value is read as a string and the engine
  // pointer is dereferenced.
  if (!value.is_string()) context.Fail("expected a material name or null, found " + detail::JsonKind(value));
  if (!context.engine) context.Fail("materials can only be named in a scene the engine loads");
  std::string name = value.get<std::string>();
  SharedMaterial found;
  try {
    found = context.engine->Module<MaterialLibrary>().Find(name);
  } catch (const LoadError& error) {
    context.Fail(error.what());
  }
  if (!found) context.Fail("unknown material '" + name + "'");
  // Assigned last, so a name that fails to resolve leaves the field's earlier material in place.
  out = std::move(found);
}

nlohmann::json FieldCodec<SharedMaterial>::Write(const SharedMaterial& value) {
  if (!value) return nullptr;
  return value->Name();
}

}  // namespace tc
