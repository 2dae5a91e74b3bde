/*
 * Reads bindings from JSON, writes them back and calls their methods. Reading happens in two
 * stages: type, method and argument are settled at once, while the target path is handed to the
 * load context and filled in later, when the objects it may name can be looked up. Invoking then
 * goes from target to component to method, using the same component lookup that accepted the
 * target at load.
 */
#include "engine/scene/scene_event.h"

#include "engine/scene/reflection.h"

namespace tc {

namespace {

// Null fits only a method that takes no argument, so a missing argument is refused for the other
// kinds. Whole numbers fit Float, but 1.0 does not fit Int.
bool ArgumentFits(MethodInfo::Argument kind, const nlohmann::json& argument) {
  switch (kind) {
    case MethodInfo::Argument::None:
      return argument.is_null();
    case MethodInfo::Argument::Bool:
      return argument.is_boolean();
    case MethodInfo::Argument::Int:
      return argument.is_number_integer();
    case MethodInfo::Argument::Float:
      return argument.is_number();
    case MethodInfo::Argument::String:
      return argument.is_string();
  }
  return false;
}

// Derived types count too, and the first match in component order wins, so a second component of
// the same type on the object is not reached.
Component* FindComponentOfType(GameObject& object, const TypeInfo& type) {
  for (const auto& component : object.Components()) {
    if (type.isInstance(*component)) return component.get();
  }
  return nullptr;
}

}  // namespace

void SceneEvent::Invoke() const {
  // Copied first: a call may destroy or rebind what this event belongs to.
  std::vector<Binding> bindings = _bindings;
  for (const Binding& binding : bindings) {
    // Looked up anew for each binding, because an earlier call in this loop may have destroyed the
    // target or removed its component. Such a binding is skipped silently and the rest still run.
    GameObject* target = binding.target.Get();
    if (!target || !target->IsAlive()) continue;
    Component* component = FindComponentOfType(*target, *binding.type);
    if (!component) continue;
    binding.method->call(*component, binding.argument);
  }
}

// Keeps the addresses of `type` and `method`, so both must outlive the event. The argument is
// stored as given; matching it to the method's kind is up to the caller.
void SceneEvent::Add(GameObject& target, const TypeInfo& type, const MethodInfo& method, nlohmann::json argument) {
  _bindings.push_back(Binding{Ref<GameObject>(target), &type, &method, std::move(argument)});
}

void FieldCodec<SceneEvent>::Read(const nlohmann::json& value, SceneEvent& out, LoadContext& context) {
  if (!value.is_array()) context.Fail("expected an array of bindings, found " + detail::JsonKind(value));
  // Sized in full before the loop, because the callbacks below hold pointers to these elements.
  // Growing the vector inside the loop could move them and leave those pointers dangling. This
  // also drops earlier bindings.
  out._bindings.assign(value.size(), SceneEvent::Binding{});
  for (size_t i = 0; i < value.size(); ++i) {
    // Adds the index to the field name while this entry is read: the third binding of "onTap" is
    // reported as "onTap[2]".
    auto at = context.AtField(context.field + "[" + std::to_string(i) + "]");
    const nlohmann::json& entry = value[i];
    if (!entry.is_object()) context.Fail("expected a binding object, found " + detail::JsonKind(entry));
    for (const auto& [key, item] : entry.items()) {
      if (key != "target" && key != "component" && key != "method" && key != "argument") {
        context.Fail("unknown binding key '" + key + "'");
      }
    }
    if (!entry.contains("target") || !entry["target"].is_string()) context.Fail("a binding needs a target path");
    if (!entry.contains("component") || !entry["component"].is_string())
      context.Fail("a binding needs a component type");
    if (!entry.contains("method") || !entry["method"].is_string()) context.Fail("a binding needs a method name");
    const TypeInfo* type = ComponentRegistry::Global().Find(entry["component"].get<std::string>());
    if (!type) context.Fail("unknown component type '" + entry["component"].get<std::string>() + "'");
    const MethodInfo* method = type->FindMethod(entry["method"].get<std::string>());
    if (!method) context.Fail(type->name + " has no scene method '" + entry["method"].get<std::string>() + "'");
    // Checked before it is copied: an argument is one plain value, never a nested structure.
    static const nlohmann::json kNoArgument;
    // An absent argument is checked as null, just like one written as null.
    const nlohmann::json& given = entry.contains("argument") ? entry["argument"] : kNoArgument;
    if (!ArgumentFits(method->argument, given)) context.Fail("wrong argument for " + type->name + "." + method->name);
    nlohmann::json argument = given;

    SceneEvent::Binding& binding = out._bindings[i];
    binding.type = type;
    binding.method = method;
    binding.argument = std::move(argument);
    SceneEvent::Binding* slot = &binding;
    // Runs once the path is resolved and needs a non-null target. A returned text is the
    // complaint; an empty one means the target was accepted and stored.
    context.ResolveLater(entry["target"].get<std::string>(), [slot](GameObject* target) -> std::string {
      if (!FindComponentOfType(*target, *slot->type)) {
        return "object '" + target->Path() + "' has no " + slot->type->name;
      }
      slot->target = target;
      return {};
    });
  }
}

nlohmann::json FieldCodec<SceneEvent>::Write(const SceneEvent& value) {
  nlohmann::json array = nlohmann::json::array();
  for (const SceneEvent::Binding& binding : value._bindings) {
    nlohmann::json entry = {{"target", detail::PathOf(binding.target.Get())},
                            {"component", binding.type->name},
                            {"method", binding.method->name}};
    // Left out when null, which Read treats the same as an absent key.
    if (!binding.argument.is_null()) entry["argument"] = binding.argument;
    array.push_back(std::move(entry));
  }
  return array;
}

}  // namespace tc
