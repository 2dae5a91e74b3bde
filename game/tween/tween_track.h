// Tween tracks: the schema every timed VexaLibrary member shares — an optional delay, the start,
// then once a frame the run test before the fraction advances — with what differs kept in a small
// track object per member. Used only by the library's own sources.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/tween/curves.h"

namespace tc::tween {

// 1 / duration; a duration of zero or less ends in the first step that has any frame time.
inline float RateFor(float duration) { return duration > 0 ? 1.0f / duration : std::numeric_limits<float>::infinity(); }
// A frame time of 0 (time scale 0) never advances, and never makes 0 × infinity.
inline float Advance(float t, float dt, float rate) { return dt > 0 ? t + dt * rate : t; }

// The run tests of the tables: on the fraction, or on the target's current value against the end.
enum class RunTest { FractionBelowOne, FractionUpToOne, AwayFromEnd, AboveEnd, BelowEnd };
struct RunRule {
  RunTest test = RunTest::FractionBelowOne;
  float tolerance = 0;
};
inline constexpr RunRule kBelowOne{RunTest::FractionBelowOne};
inline constexpr RunRule kUpToOne{RunTest::FractionUpToOne};

// Whether the run test holds; the target's value is read only for the value tests.
template <class Access>
bool Passes(RunRule rule, float t, const typename Access::Type& target, const typename Access::Value& end) {
  if (rule.test == RunTest::FractionBelowOne) return t < 1;
  if (rule.test == RunTest::FractionUpToOne) return t <= 1;
  if constexpr (std::is_same_v<typename Access::Value, float>) {
    float current = Access::Get(target);
    if (rule.test == RunTest::AwayFromEnd) return std::abs(end - current) > rule.tolerance;
    if (rule.test == RunTest::AboveEnd) return current > end;
    return current < end;
  } else {
    return false;
  }
}

// What a member acts on: a node or component handed in, or the component of type T on an object
// handed in, looked up when the routine starts.
template <class T>
class Target {
 public:
  Target() = default;
  Target(Ref<T> direct) : _target(std::move(direct)), _resolved(true) {}
  static Target On(Ref<GameObject> object) {
    Target target(Ref<T>{});
    target._object = std::move(object);
    target._resolved = false;
    return target;
  }

  // Finds the component on the object, once; true when there is a target to act on.
  bool Resolve() {
    if (!_resolved) {
      _resolved = true;
      if (GameObject* object = _object.Get()) _target = object->template GetComponent<T>();
    }
    return static_cast<bool>(_target);
  }
  bool Alive() const { return _resolved ? static_cast<bool>(_target) : static_cast<bool>(_object); }
  T& operator*() const { return *_target.Get(); }
  T* operator->() const { return _target.Get(); }

 private:
  Ref<T> _target;
  Ref<GameObject> _object;
  bool _resolved = true;
};

// Defaults a track may hide: a single phase taking the whole duration, no end action.
struct TrackDefaults {
  bool NextPhase() { return false; }
  float PhaseShare() const { return 1; }
  void End() {}
};

// The common schema. A track provides Alive(), Begin(), Runs(t), Apply(t, dt) and may hide the
// TrackDefaults. When a phase's run test fails the next phase starts in the same step, with the
// fraction reset and its own rate, and writes its first value at once.
template <class Track>
Routine RunTrack(Track track, float time, bool delayed, float delay) {
  Behaviour& owner = co_await CurrentBehaviour{};
  const Time& clock = owner.GetEngine().GetTime();
  if (delayed) co_await Wait{delay};
  if (!track.Alive()) co_return;
  track.Begin();
  float rate = RateFor(track.PhaseShare() * time);
  float t = 0;
  for (;;) {
    if (!track.Alive()) co_return;
    while (!track.Runs(t)) {
      if (!track.NextPhase()) {
        track.End();
        co_return;
      }
      t = 0;
      rate = RateFor(track.PhaseShare() * time);
    }
    t = Advance(t, clock.deltaTime, rate);
    track.Apply(t, clock.deltaTime);
    co_await NextFrame{};
  }
}

// The most common track: one property of one target from a start value to an end value.
// `Access` names the property: its target type, its value type, Get and Set.
template <class Access>
struct ValueTrack : TrackDefaults {
  using Value = typename Access::Value;

  Target<typename Access::Type> target;
  Value to{};
  Curve curve = Curve::Linear;
  RunRule rule = kBelowOne;
  // A start value handed in instead of read at the start; written at the start when asked.
  bool fromGiven = false;
  bool writeFromAtStart = false;
  bool setEndExactly = false;
  Value from{};

  bool Alive() const { return target.Alive(); }
  void Begin() {
    if (!target.Resolve()) return;
    if (!fromGiven) from = Access::Get(*target);
    if (writeFromAtStart) Access::Set(*target, from);
  }
  bool Runs(float t) const { return Passes<Access>(rule, t, *target, to); }
  void Apply(float t, float) { Access::Set(*target, Interpolate(curve, from, to, t)); }
  void End() {
    if (setEndExactly) Access::Set(*target, to);
  }
};

// Up to N phases of one property; a member fills the phases in its Begin from the start value.
template <class Access, int N>
struct PhasedTrack : TrackDefaults {
  using Value = typename Access::Value;
  struct Phase {
    Value from{};
    Value to{};
    float share = 1;
    RunRule rule = kBelowOne;
    // The phase starts from the value the target holds when it begins, not from `from`.
    bool readsStart = false;
  };

  Target<typename Access::Type> target;
  Curve curve = Curve::Linear;
  std::array<Phase, N> phases{};
  int phase = 0;

  bool Alive() const { return target.Alive(); }
  bool Runs(float t) const { return Passes<Access>(Current().rule, t, *target, Current().to); }
  void Apply(float t, float) { Access::Set(*target, Interpolate(curve, Current().from, Current().to, t)); }
  bool NextPhase() {
    if (phase + 1 >= N) return false;
    ++phase;
    if (Current().readsStart) phases[phase].from = Access::Get(*target);
    return true;
  }
  float PhaseShare() const { return Current().share; }
  const Phase& Current() const { return phases[static_cast<size_t>(phase)]; }
};

}  // namespace tc::tween
