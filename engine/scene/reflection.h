// Reflection: every component type declares, in one Reflect function, its fields and the methods
// a scene may bind to. The loader, the validator and the debug overlay all read it from here.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/scene/field_codec.h"

namespace tc {

class SceneContents;

struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::function<nlohmann::json(const Component&)> write;
  // Sets the field of the first component (of this type) to the second's value.
  std::function<void(Component&, const Component&)> copy;
};

// A method a scene event may call: no argument, or one bool, int, float or string.
struct MethodInfo {
  enum class Argument { None, Bool, Int, Float, String };
  std::string name;
  Argument argument = Argument::None;
  std::function<void(Component&, const nlohmann::json& argument)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;
  HookMask hooks = kHookNone;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Set for a type with `std::string Validate() const`: asked once a load has read every field and
  // resolved every reference; a non-empty answer refuses the whole load with that message.
  std::function<std::string(const Component&)> validate;
  // Set for a type with `std::string CheckScene(const SceneContents&) const`: what the component
  // needs from the rest of its scene. The scene validator refuses a scene that lacks it; a load
  // goes ahead, and the component says so itself when it starts.
  std::function<std::string(const Component&, const SceneContents&)> checkScene;

  const FieldInfo* FindField(std::string_view fieldName) const;
  // Its own methods first, then those of the types it derives from.
  const MethodInfo* FindMethod(std::string_view methodName) const;
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Global();

  void Add(std::unique_ptr<TypeInfo> type, std::type_index id);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index id) const;
  std::vector<const TypeInfo*> All() const;

 private:
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> _byName;
  std::unordered_map<std::type_index, const TypeInfo*> _byId;
};

// What a Reflect function is handed: Field and Method name the members a scene may use.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : _info(info) {}

  template <class M, class C>
  TypeBuilder& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo field;
    field.name = name;
    field.typeName = FieldCodec<M>::Name();
    field.read = [member](Component& component, const nlohmann::json& value, LoadContext& context) {
      FieldCodec<M>::Read(value, static_cast<T&>(component).*member, context);
    };
    field.write = [member](const Component& component) {
      return FieldCodec<M>::Write(static_cast<const T&>(component).*member);
    };
    field.copy = [member](Component& to, const Component& from) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    _info.fields.push_back(std::move(field));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(std::string name, void (C::*method)()) {
    return AddMethod(std::move(name), MethodInfo::Argument::None,
                     [method](Component& c, const nlohmann::json&) { (static_cast<T&>(c).*method)(); });
  }
  template <class C, class A>
  TypeBuilder& Method(std::string name, void (C::*method)(A)) {
    using Plain = std::remove_cvref_t<A>;
    return AddMethod(std::move(name), ArgumentKind<Plain>(), [method](Component& c, const nlohmann::json& argument) {
      (static_cast<T&>(c).*method)(argument.get<Plain>());
    });
  }

  // Takes over the fields and methods of a registered base type.
  template <class Base>
  TypeBuilder& Inherit();

 private:
  template <class A>
  static MethodInfo::Argument ArgumentKind() {
    if constexpr (std::is_same_v<A, bool>)
      return MethodInfo::Argument::Bool;
    else if constexpr (std::is_integral_v<A>)
      return MethodInfo::Argument::Int;
    else if constexpr (std::is_floating_point_v<A>)
      return MethodInfo::Argument::Float;
    else {
      static_assert(std::is_same_v<A, std::string>, "scene methods take bool, int, float or std::string");
      return MethodInfo::Argument::String;
    }
  }
  TypeBuilder& AddMethod(std::string name, MethodInfo::Argument argument,
                         std::function<void(Component&, const nlohmann::json&)> call) {
    _info.methods.push_back(MethodInfo{std::move(name), argument, std::move(call)});
    return *this;
  }

  TypeInfo& _info;
};

template <class T>
const TypeInfo& RegisterComponent(std::string name) {
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
  info->isInstance = [](const Component& component) { return dynamic_cast<const T*>(&component) != nullptr; };
  info->hooks = HooksOf<T>();
  TypeBuilder<T> builder(*info);
  if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
  if constexpr (requires(const T& component) {
                  { component.Validate() } -> std::convertible_to<std::string>;
                }) {
    info->validate = [](const Component& component) { return static_cast<const T&>(component).Validate(); };
  }
  if constexpr (requires(const T& component, const SceneContents& scene) {
                  { component.CheckScene(scene) } -> std::convertible_to<std::string>;
                }) {
    info->checkScene = [](const Component& component, const SceneContents& scene) {
      return static_cast<const T&>(component).CheckScene(scene);
    };
  }
  const TypeInfo& registered = *info;
  ComponentRegistry::Global().Add(std::move(info), std::type_index(typeid(T)));
  return registered;
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
  static_assert(std::is_base_of_v<Base, T>);
  // The base's accessors cast the Component to Base, which is right for a T as well.
  TypeBuilder<Base> baseBuilder(_info);
  Base::Reflect(baseBuilder);
  return *this;
}

// Registers a component type under its own name, in its source file or right after the class in
// a header; an inline variable, so every file that includes the header shares one registration:
//   TC_REGISTER_COMPONENT(GameUI);
#define TC_REGISTER_COMPONENT(Type) \
  [[maybe_unused]] inline const ::tc::TypeInfo& tcRegistered_##Type = ::tc::RegisterComponent<Type>(#Type)

}  // namespace tc
