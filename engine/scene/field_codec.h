// Field codecs: how each kind of field value is read from (and written back to) scene JSON.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/scene/load_error.h"

namespace tc {

class Engine;

// Where a load stands, so every failure names the file, the object path and the field.
class LoadContext {
 public:
  std::string file;
  std::string objectPath;
  std::string field;

  [[noreturn]] void Fail(std::string_view message) const;

  // Holds where the load stands while a part of it is read: when the scope ends, the file, object
  // path, field and relative root before it come back. A failure passing through leaves them
  // where it happened, so an error caught further up is still reported at its place.
  class Scope {
   public:
    explicit Scope(LoadContext& context);
    Scope(Scope&& other) noexcept;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Scope& operator=(Scope&&) = delete;
    ~Scope();

   private:
    LoadContext* _context;
    std::string _file;
    std::string _objectPath;
    std::string _field;
    GameObject* _relativeRoot;
    int _failuresUnderWay;
  };
  // At an object, on no field of it yet (or on `fieldName`).
  [[nodiscard]] Scope At(std::string path, std::string fieldName = {});
  // On a field of the object the load stands at.
  [[nodiscard]] Scope AtField(std::string fieldName);
  // In another file, where the object path and field are yet to be named.
  [[nodiscard]] Scope InFile(std::string fileName);

  // References name objects by path: "/A/B" from the scene root, "A/B" from the root of the
  // enclosing prefab instance (in a scene file, the scene root), "." for that root itself.
  // They are resolved once every object of the load exists; `assign` returns an error or "".
  using Assign = std::function<std::string(GameObject* target)>;
  void ResolveLater(std::string path, Assign assign);

  struct PendingReference {
    std::string path;
    Assign assign;
    GameObject* relativeRoot = nullptr;
    std::string file;
    std::string objectPath;
    std::string field;
    // The component field that asked for it: when an override sets that field again, the
    // references of the earlier value are forgotten, since that value is gone.
    const void* ownerComponent = nullptr;
    std::string ownerField;
    // The whole value that field was read from, so a copy of the build can read it again.
    const nlohmann::json* ownerValue = nullptr;
  };
  void ForgetPendingOf(const void* component, const std::string& fieldName);

  GameObject* relativeRoot = nullptr;
  // The engine the load is for, so fields naming shared assets (materials) can look them up; null
  // when a codec is used outside a load.
  Engine* engine = nullptr;
  const void* currentComponent = nullptr;
  std::string currentField;
  const nlohmann::json* currentValue = nullptr;
  std::vector<PendingReference> pending;
};

template <class T, class Enable = void>
struct FieldCodec;

// Enum fields are written by name; a type opts in by specialising EnumNames.
template <class E>
struct EnumNames;  // static const std::vector<std::pair<std::string_view, E>>& List();

// Struct fields are JSON objects; a type opts in with `static void Reflect(StructFields<T>&)`.
template <class T>
class StructFields {
 public:
  template <class M, class C>
  StructFields& Field(std::string name, M C::*member) {
    _entries.push_back(Entry{std::move(name),
                             [member](T& object, const nlohmann::json& value, LoadContext& context) {
                               FieldCodec<M>::Read(value, object.*member, context);
                             },
                             [member](const T& object) { return FieldCodec<M>::Write(object.*member); }});
    return *this;
  }

  struct Entry {
    std::string name;
    std::function<void(T&, const nlohmann::json&, LoadContext&)> read;
    std::function<nlohmann::json(const T&)> write;
  };
  const std::vector<Entry>& Entries() const { return _entries; }

 private:
  std::vector<Entry> _entries;
};

namespace detail {
std::string JsonKind(const nlohmann::json& value);
float ReadNumber(const nlohmann::json& value, LoadContext& context);
template <int N>
glm::vec<N, float> ReadVector(const nlohmann::json& value, LoadContext& context) {
  if (!value.is_array() || value.size() != N) {
    context.Fail("expected an array of " + std::to_string(N) + " numbers, found " + JsonKind(value));
  }
  glm::vec<N, float> result;
  for (int i = 0; i < N; ++i) result[i] = ReadNumber(value[static_cast<size_t>(i)], context);
  return result;
}
template <int N>
nlohmann::json WriteVector(const glm::vec<N, float>& value) {
  nlohmann::json array = nlohmann::json::array();
  for (int i = 0; i < N; ++i) array.push_back(value[i]);
  return array;
}
std::string PathOf(const GameObject* object);
// The registered name of a component type, for messages.
std::string TypeNameOf(const std::type_info& type);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "bool"; }
  static void Read(const nlohmann::json& value, bool& out, LoadContext& context) {
    if (!value.is_boolean()) context.Fail("expected true or false, found " + detail::JsonKind(value));
    out = value.get<bool>();
  }
  static nlohmann::json Write(bool value) { return value; }
};

template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static const char* Name() { return "integer"; }
  static void Read(const nlohmann::json& value, I& out, LoadContext& context) {
    if (!value.is_number_integer()) context.Fail("expected an integer, found " + detail::JsonKind(value));
    if (value.is_number_unsigned()) {
      auto number = value.get<std::uint64_t>();
      if (number > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) context.Fail("integer out of range");
      out = static_cast<I>(number);
      return;
    }
    auto number = value.get<std::int64_t>();
    if (number < static_cast<std::int64_t>(std::numeric_limits<I>::min()) ||
        (number > 0 &&
         static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(std::numeric_limits<I>::max()))) {
      context.Fail("integer out of range");
    }
    out = static_cast<I>(number);
  }
  static nlohmann::json Write(I value) { return value; }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static const char* Name() { return "number"; }
  static void Read(const nlohmann::json& value, F& out, LoadContext& context) {
    out = static_cast<F>(detail::ReadNumber(value, context));
  }
  static nlohmann::json Write(F value) { return value; }
};

template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "string"; }
  static void Read(const nlohmann::json& value, std::string& out, LoadContext& context) {
    if (!value.is_string()) context.Fail("expected a string, found " + detail::JsonKind(value));
    out = value.get<std::string>();
  }
  static nlohmann::json Write(const std::string& value) { return value; }
};

template <int N>
struct FieldCodec<glm::vec<N, float>> {
  static const char* Name() { return N == 2 ? "vector2" : N == 3 ? "vector3" : "vector4"; }
  static void Read(const nlohmann::json& value, glm::vec<N, float>& out, LoadContext& context) {
    out = detail::ReadVector<N>(value, context);
  }
  static nlohmann::json Write(const glm::vec<N, float>& value) { return detail::WriteVector<N>(value); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return std::string("array of ") + FieldCodec<T>::Name(); }
  static void Read(const nlohmann::json& value, std::vector<T>& out, LoadContext& context) {
    if (!value.is_array()) context.Fail("expected an array, found " + detail::JsonKind(value));
    out.clear();
    out.resize(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      auto at = context.AtField(context.field + "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(value[i], out[i], context);
    }
  }
  static nlohmann::json Write(const std::vector<T>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const T& value : values) array.push_back(FieldCodec<T>::Write(value));
    return array;
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static const char* Name() { return "enumeration"; }
  static void Read(const nlohmann::json& value, E& out, LoadContext& context) {
    const auto& list = EnumNames<E>::List();
    for (const auto& [name, entry] : list) {
      bool byName = value.is_string() && value.get<std::string>() == name;
      bool byValue = value.is_number_integer() && value.get<std::int64_t>() == static_cast<std::int64_t>(entry);
      if (!byName && !byValue) continue;
      out = entry;
      return;
    }
    std::string names;
    for (const auto& [name, entry] : list) names += (names.empty() ? "" : ", ") + std::string(name);
    // Only a scalar is quoted back: a nested value could be arbitrarily large.
    bool scalar = value.is_primitive() && !value.is_binary();
    context.Fail("expected one of " + names + ", found " + (scalar ? value.dump() : detail::JsonKind(value)));
  }
  static nlohmann::json Write(E value) {
    for (const auto& [name, entry] : EnumNames<E>::List()) {
      if (entry == value) return std::string(name);
    }
    return static_cast<std::int64_t>(value);
  }
};

template <class T>
    struct FieldCodec < T,
    std::enable_if_t < requires(StructFields<T>& fields) {
  T::Reflect(fields);
} >> {static const StructFields<T> & Fields(){static const StructFields<T> fields = [] {
        StructFields<T> built;
        T::Reflect(built);
        return built;
      }();
return fields;
}  // namespace tc
static const char* Name() { return "object"; }
static void Read(const nlohmann::json& value, T& out, LoadContext& context) {
  if (!value.is_object()) context.Fail("expected an object, found " + detail::JsonKind(value));
  for (const auto& [key, item] : value.items()) {
    const auto& entries = Fields().Entries();
    auto entry = std::find_if(entries.begin(), entries.end(), [&name = key](const auto& e) { return e.name == name; });
    auto at = context.AtField(context.field + "." + key);
    if (entry == entries.end()) context.Fail("unknown field");
    entry->read(out, item, context);
  }
}
static nlohmann::json Write(const T& value) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& entry : Fields().Entries()) object[entry.name] = entry.write(value);
  return object;
}
}
;

// A reference field: a path string, or null for none.
template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() { return "reference"; }
  static void Read(const nlohmann::json& value, Ref<T>& out, LoadContext& context) {
    if (value.is_null()) {
      out.Reset();
      return;
    }
    if (!value.is_string()) context.Fail("expected an object path or null, found " + detail::JsonKind(value));
    Ref<T>* slot = &out;
    context.ResolveLater(value.get<std::string>(), [slot](GameObject* target) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = target;
      } else if constexpr (std::is_same_v<T, Node>) {
        *slot = &target->GetNode();
      } else {
        T* component = target->GetComponent<T>();
        if (!component) return "object '" + detail::PathOf(target) + "' has no " + detail::TypeNameOf(typeid(T));
        *slot = component;
      }
      return {};
    });
  }
  static nlohmann::json Write(const Ref<T>& value) {
    if (!value) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return detail::PathOf(value.Get());
    } else {
      return detail::PathOf(&value->GetGameObject());
    }
  }
};

}  // namespace tc
