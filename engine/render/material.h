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
  Material();
  explicit Material(std::string name, Color color = Color(1));
  // A copy (a renderer's own instance) is another material: it has a version of its own.
  Material(const Material& other);
  Material& operator=(const Material& other);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  Color GetColor() const { return _color; }
  void SetColor(Color color);

  // Named colour properties; "_Color" is the main colour itself. An unset property reads as
  // transparent black, as an unset emission does in most engines.
  bool HasColor(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  // Adds the property when it is new (the only case that allocates).
  void SetColor(std::string_view property, Color color);
  const std::vector<std::pair<std::string, Color>>& ColorProperties() const { return _colors; }

  // Raised on every change of a colour, and unique across all materials of the run, so a renderer
  // that keeps (material, version) pairs works out a look again exactly when it changed.
  std::uint64_t Version() const { return _version; }

 private:
  std::string _name;
  Color _color{1};
  std::vector<std::pair<std::string, Color>> _colors;
  std::uint64_t _version;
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
