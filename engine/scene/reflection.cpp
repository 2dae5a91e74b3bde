/*
 * Looks up registered component types by name or C++ type, and their fields and methods by name;
 * each lookup gives null when nothing matches.
 */
#include "engine/scene/reflection.h"

#include <algorithm>

namespace tc {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

// The first match wins, so a Reflect that calls Inherit after its own methods keeps those in
// front.
const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
  for (const MethodInfo& method : methods) {
    if (method.name == methodName) return &method;
  }
  return nullptr;
}

// Built on the first call, so static registrations in any source file find it ready.
ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(std::unique_ptr<TypeInfo> type, std::type_index id) {
  // Stored before the move below, after which type.get() would be null.
  _byId[id] = type.get();
  _byName[type->name] = std::move(type);
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto found = _byName.find(std::string(name));
  return found == _byName.end() ? nullptr : found->second.get();
}

const TypeInfo* ComponentRegistry::Find(std::type_index id) const {
  auto found = _byId.find(id);
  return found == _byId.end() ? nullptr : found->second;
}

std::vector<const TypeInfo*> ComponentRegistry::All() const {
  std::vector<const TypeInfo*> all;
  for (const auto& [name, type] : _byName) all.push_back(type.get());
  std::sort(all.begin(), all.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return all;
}

}  // namespace tc
