// Components the scene tests load: one of every field kind, and a method a scene can bind to.
#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_event.h"

namespace tc {

// Supplies a component whose reflected fields range from plain numbers to references and event
// bindings, so a test can load one and inspect the result. The enum and the struct describe
// themselves through their own tables, which a load needs for `_mode` and `_range`. Probe hooks
// write to function-local statics shared by the whole process, so a test resets them before the
// load it judges.
enum class ProbeMode { Idle, Run };
template <>
struct EnumNames<ProbeMode> {
  static const std::vector<std::pair<std::string_view, ProbeMode>>& List() {
    static const std::vector<std::pair<std::string_view, ProbeMode>> list{{"Idle", ProbeMode::Idle},
                                                                          {"Run", ProbeMode::Run}};
    return list;
  }
};

struct ProbeRange {
  float low = 0;
  float high = 0;
  static void Reflect(StructFields<ProbeRange>& s) {
    s.Field("low", &ProbeRange::low).Field("high", &ProbeRange::high);
  }
};

// Every hook it hears goes to `Journal()`, as "<object path>.<hook>".
class SceneProbe : public Behaviour {
 public:
  static void Reflect(TypeBuilder<SceneProbe>& t) {
    t.Field("_speed", &SceneProbe::_speed)
        .Field("_count", &SceneProbe::_count)
        .Field("_label", &SceneProbe::_label)
        .Field("_flag", &SceneProbe::_flag)
        .Field("_offset", &SceneProbe::_offset)
        .Field("_tint", &SceneProbe::_tint)
        .Field("_list", &SceneProbe::_list)
        .Field("_mode", &SceneProbe::_mode)
        .Field("_range", &SceneProbe::_range)
        .Field("_target", &SceneProbe::_target)
        .Field("_node", &SceneProbe::_node)
        .Field("_partner", &SceneProbe::_partner)
        .Field("_onTap", &SceneProbe::_onTap);
    // A scene event binds to a method by the name registered here: "Add" takes an integer
    // argument, "Tap" none. `taps` and `lateUpdates` are not registered as fields, so writing out
    // a probe's reflected fields leaves them out.
    t.Method("Tap", &SceneProbe::Tap).Method("Add", &SceneProbe::Add);
  }
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
  }

  void Awake() override {
    // References are resolved before anyone awakes.
    Journal().push_back(GetGameObject().Path() + ".Awake" + (_target ? "+target" : ""));
  }
  void OnDestroy() override { Journal().push_back(GetGameObject().Path() + ".OnDestroy"); }
  void LateUpdate() override {
    ++lateUpdates;
    // Held outside the instance, so a test can still ask, once a scene switch has destroyed the
    // probe, whether the old scene reached LateUpdate in its last frame.
    LastLateUpdateFrame() = GetEngine().GetTime().frameCount;
  }
  static std::int64_t& LastLateUpdateFrame() {
    static std::int64_t frame = 0;
    return frame;
  }
  void Tap() { ++taps; }
  void Add(int amount) { _count += amount; }

  float _speed = 1;
  int _count = 0;
  std::string _label;
  bool _flag = false;
  Vec3 _offset{0};
  Color _tint{1};
  std::vector<int> _list;
  ProbeMode _mode = ProbeMode::Idle;
  ProbeRange _range;
  Ref<GameObject> _target;
  Ref<Node> _node;
  Ref<SceneProbe> _partner;
  SceneEvent _onTap;
  int taps = 0;
  int lateUpdates = 0;
};

// A plain component with no fields, for objects a reference can name without a SceneProbe.
class SceneMarker : public Component {};

TC_REGISTER_COMPONENT(SceneProbe);
TC_REGISTER_COMPONENT(SceneMarker);

}  // namespace tc
