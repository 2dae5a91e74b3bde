// HapticGate: the one gate in front of every rate-limited haptic pulse — at most one pulse is
// let through per half second of game time, however many ground pieces or hits ask for one.
#pragma once

#include <optional>

#include "engine/core/engine_module.h"
#include "engine/platform/sdk.h"

namespace tc {

class Engine;

class HapticGate : public EngineModule {
 public:
  explicit HapticGate(Engine& engine) : _engine(engine) {}

  // True, and the time is recorded, only when it has not said true yet in this level or more than
  // 0.5 s have passed since it last did.
  bool Ask();
  // Asks the gate and, when admitted, plays the pulse.
  void PulseGated(HapticType type);
  // Pushes and death are felt whatever the gate says.
  void PulseUngated(HapticType type);
  // The player's vibration setting: switched off, no pulse reaches the device.
  void SetVibrationOn(bool on) { _vibrationOn = on; }
  // Each level starts with the gate open: a pulse at the end of one level holds back nothing in
  // the next, and a level replayed alone feels what the recorded run felt.
  void OnSceneActivated() override { _lastAdmitted.reset(); }

 private:
  static constexpr double kMinimumInterval = 0.5;

  Engine& _engine;
  std::optional<double> _lastAdmitted;
  bool _vibrationOn = true;
};

}  // namespace tc
