// SceneEvent: a list of bindings, set in a scene, that call registered methods on other objects
// (a touch area calling GameUI.StartMovePlayer).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/field_codec.h"

namespace tc {

struct TypeInfo;
struct MethodInfo;

class SceneEvent {
 public:
  struct Binding {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    nlohmann::json argument;
  };

  // Calls every binding whose target still exists and still has the component, in order.
  void Invoke() const;
  // For events built in code (tests, the autoplay bot).
  void Add(GameObject& target, const TypeInfo& type, const MethodInfo& method, nlohmann::json argument = {});
  const std::vector<Binding>& Bindings() const { return _bindings; }
  bool Empty() const { return _bindings.empty(); }

 private:
  friend struct FieldCodec<SceneEvent>;
  std::vector<Binding> _bindings;
};

// [{"target": "/HUD/TouchArea", "component": "GameUI", "method": "StartMovePlayer", "argument": 1}]
template <>
struct FieldCodec<SceneEvent> {
  static const char* Name() { return "event"; }
  static void Read(const nlohmann::json& value, SceneEvent& out, LoadContext& context);
  static nlohmann::json Write(const SceneEvent& value);
};

}  // namespace tc
