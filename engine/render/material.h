// Material: a named main colour and named colour properties ("_Color", "_EmissionColor").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/field_codec.h"

namespace tc {

inline constexpr std::string_view kMainColorProperty = "_Color";
inline constexpr std::string_view kEmissionColorProperty = "_EmissionColor";

class Material {
 public:
  Material() = default;
  explicit Material(std::string name, Color color = Color(1)) : _name(std::move(name)), _color(color) {}

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  Color GetColor() const { return _color; }
  void SetColor(Color color) { _color = color; }

  // Named colour properties; "_Color" is the main colour itself. An unset property reads as
  // transparent black, as an unset emission does in most engines.
  bool HasColor(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  // Adds the property when it is new (the only case that allocates).
  void SetColor(std::string_view property, Color color);
  const std::vector<std::pair<std::string, Color>>& ColorProperties() const { return _colors; }

 private:
  std::string _name;
  Color _color{1};
  std::vector<std::pair<std::string, Color>> _colors;
};

// What renderers and game fields hold: a material of the library, shared and never changed.
using SharedMaterial = std::shared_ptr<const Material>;

// A material field names a material of assets/materials.json; null is none.
template <>
struct FieldCodec<SharedMaterial> {
  static const char* Name() { return "material"; }
  static void Read(const nlohmann::json& value, SharedMaterial& out, LoadContext& context);
  static nlohmann::json Write(const SharedMaterial& value);
};

}  // namespace tc
