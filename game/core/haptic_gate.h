// HapticGate: the one gate in front of every rate-limited haptic pulse — at most one pulse is
// let through per half second of game time, however many ground pieces or hits ask for one.
#pragma once

#include "engine/core/engine_module.h"
#include "engine/platform/sdk.h"

namespace tc {

class Engine;

class HapticGate : public EngineModule {
 public:
  explicit HapticGate(Engine& engine) : _engine(engine) {}

  // True, and the time is recorded, only when more than 0.5 s have passed since the last time
  // it said true; the recorded time starts at 0.
  bool Ask();
  // Asks the gate and, when admitted, plays the pulse.
  void PulseGated(HapticType type);
  // Pushes and death are felt whatever the gate says.
  void PulseUngated(HapticType type);
  // The player's vibration setting: switched off, no pulse reaches the device.
  void SetVibrationOn(bool on) { _vibrationOn = on; }

 private:
  static constexpr double kMinimumInterval = 0.5;

  Engine& _engine;
  double _lastAdmitted = 0;
  bool _vibrationOn = true;
};

}  // namespace tc
