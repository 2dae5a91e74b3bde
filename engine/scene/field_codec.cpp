/*
 * Tracks where a scene load stands, so a failure can name its file, object and field, and queues
 * object references for resolving later. At, AtField and InFile save the position in a Scope
 * before changing part of it, and the Scope's destructor puts it back. The detail helpers give the
 * codecs range-checked numbers and readable names for messages.
 */
#include "engine/scene/field_codec.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <utility>

#include "engine/scene/reflection.h"

namespace tc {

void LoadContext::Fail(std::string_view message) const {
  // File "a.json", object "/A/B" and field "size" give "a.json: /A/B: size: " and then the
  // message.
  std::string text = file.empty() ? std::string("<scene>") : file;
  text += ": ";
  text += objectPath.empty() ? std::string("(top level)") : objectPath;
  if (!field.empty()) text += ": " + field;
  text += ": ";
  text += message;
  throw LoadError(text);
}

LoadContext::Scope::Scope(LoadContext& context)
    : _context(&context),
      _file(context.file),
      _objectPath(context.objectPath),
      _field(context.field),
      _relativeRoot(context.relativeRoot),
      _failuresUnderWay(std::uncaught_exceptions()) {}

// The source's context becomes null, so only the new scope restores the position.
LoadContext::Scope::Scope(Scope&& other) noexcept
    : _context(std::exchange(other._context, nullptr)),
      _file(std::move(other._file)),
      _objectPath(std::move(other._objectPath)),
      _field(std::move(other._field)),
      _relativeRoot(other._relativeRoot),
      _failuresUnderWay(other._failuresUnderWay) {}

LoadContext::Scope::~Scope() {
  // More exceptions in flight than at construction means this scope is being unwound by a failure,
  // so the position stays where it happened. Comparing counts, not testing for zero, lets a scope
  // opened during an earlier unwinding still restore.
  if (!_context || std::uncaught_exceptions() > _failuresUnderWay) return;
  _context->file = std::move(_file);
  _context->objectPath = std::move(_objectPath);
  _context->field = std::move(_field);
  _context->relativeRoot = _relativeRoot;
}

LoadContext::Scope LoadContext::At(std::string path, std::string fieldName) {
  Scope scope(*this);
  objectPath = std::move(path);
  field = std::move(fieldName);
  return scope;
}

LoadContext::Scope LoadContext::AtField(std::string fieldName) {
  Scope scope(*this);
  field = std::move(fieldName);
  return scope;
}

LoadContext::Scope LoadContext::InFile(std::string fileName) {
  Scope scope(*this);
  file = std::move(fileName);
  return scope;
}

void LoadContext::ResolveLater(std::string path, Assign assign) {
  // The position is copied because the scopes will have moved on when the path is resolved.
  // currentValue stays a pointer, so its JSON must outlive any use of the entry.
  pending.push_back(PendingReference{std::move(path), std::move(assign), relativeRoot, file, objectPath, field,
                                     currentComponent, currentField, currentValue});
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
  // Checked as a double before narrowing: 1e39 is finite here but beyond a float's maximum of
  // about 3.4e38.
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
  // The demangler allocates its result with malloc, so free releases it; on failure the raw type
  // name is used.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (name.starts_with("tc::")) name.erase(0, 4);
  return name;
}

}  // namespace detail
}  // namespace tc
