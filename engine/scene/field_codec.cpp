#include "engine/scene/field_codec.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/scene/reflection.h"

namespace tc {

void LoadContext::Fail(std::string_view message) const {
  std::string text = file.empty() ? std::string("<scene>") : file;
  text += ": ";
  text += objectPath.empty() ? std::string("(top level)") : objectPath;
  if (!field.empty()) text += ": " + field;
  text += ": ";
  text += message;
  throw LoadError(text);
}

void LoadContext::ResolveLater(std::string path, Assign assign) {
  pending.push_back(PendingReference{std::move(path), std::move(assign), relativeRoot, file, objectPath, field,
                                     currentComponent, currentField});
}

void LoadContext::ForgetPendingOf(const void* component, const std::string& fieldName) {
  std::erase_if(pending, [&](const PendingReference& reference) {
    return reference.ownerComponent == component && reference.ownerField == fieldName;
  });
}

namespace detail {

std::string JsonKind(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

float ReadNumber(const nlohmann::json& value, LoadContext& context) {
  if (!value.is_number()) context.Fail("expected a number, found " + JsonKind(value));
  double number = value.get<double>();
  if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) {
    context.Fail("number out of range");
  }
  return static_cast<float>(number);
}

std::string PathOf(const GameObject* object) { return object ? object->Path() : std::string("null"); }

std::string TypeNameOf(const std::type_info& type) {
  const TypeInfo* info = ComponentRegistry::Global().Find(std::type_index(type));
  if (info) return info->name;
  // A base type such as Collider is never registered; its C++ name still reads well.
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (name.starts_with("tc::")) name.erase(0, 4);
  return name;
}

}  // namespace detail
}  // namespace tc
