// Behaviour: a component with per-frame hooks, routines and delayed calls of its own members.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace tc {

class Collider;

// Which per-frame hooks a behaviour type overrides, so the frame calls only those that do work.
enum HookMask : std::uint8_t {
  kHookNone = 0,
  kHookUpdate = 1 << 0,
  kHookFixedUpdate = 1 << 1,
  kHookLateUpdate = 1 << 2,
};

class Behaviour : public Component {
 public:
  Behaviour* AsBehaviour() override { return this; }

  // Runs the routine's first step inside this call. The routine stops when it ends, when the
  // handle stops it, or when this behaviour's object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Calls one of this behaviour's own members after `delay` seconds of game time. Nothing cancels
  // it; it still runs while the object is inactive and is dropped if the object is destroyed.
  template <class T>
  void Invoke(void (T::*method)(), std::string_view name, float delay) {
    static_assert(std::is_base_of_v<Behaviour, T>, "Invoke calls a member of the behaviour itself");
    ScheduleCall(name, delay, static_cast<Method>(method));
  }

  bool HasStarted() const { return _started; }

  // The per-frame hooks are public so the frame can tell, per type, which of them do any work.
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // Told by the physics layer when a contact with `other` begins.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }

 private:
  friend class Engine;
  friend class RoutineRunner;

  // A member of a class derived from Behaviour, called on the behaviour itself. Kept as a member
  // pointer rather than a wrapped function, which would take the heap at every call scheduled.
  using Method = void (Behaviour::*)();
  void ScheduleCall(std::string_view name, float delay, Method method);

  bool _started = false;
  bool _awaitingStart = false;
  int _runningRoutines = 0;
};

// A hook counts as overridden when T (or a class between it and Behaviour) declares its own; one
// that cannot be seen from here is assumed to be, which only costs a call.
#define TC_DEFINE_HOOK_TEST(hook)                                        \
  template <class T>                                                     \
  constexpr bool Declares##hook() {                                      \
    if constexpr (requires { &T::hook; }) {                              \
      return !std::is_same_v<decltype(&T::hook), void (Behaviour::*)()>; \
    } else {                                                             \
      return true;                                                       \
    }                                                                    \
  }
namespace detail {
TC_DEFINE_HOOK_TEST(Update)
TC_DEFINE_HOOK_TEST(FixedUpdate)
TC_DEFINE_HOOK_TEST(LateUpdate)
}  // namespace detail
#undef TC_DEFINE_HOOK_TEST

template <class T>
HookMask HooksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return kHookNone;
  } else {
    int mask = kHookNone;
    if constexpr (detail::DeclaresUpdate<T>()) mask |= kHookUpdate;
    if constexpr (detail::DeclaresFixedUpdate<T>()) mask |= kHookFixedUpdate;
    if constexpr (detail::DeclaresLateUpdate<T>()) mask |= kHookLateUpdate;
    return static_cast<HookMask>(mask);
  }
}

}  // namespace tc
