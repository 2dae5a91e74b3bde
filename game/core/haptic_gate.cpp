/*
 * Spaces out gated pulses by game time and drops every pulse while vibration is off.
 */
#include "game/core/haptic_gate.h"

#include "engine/core/engine.h"

namespace tc {

bool HapticGate::Ask() {
  double now = _engine.GetTime().time;
  // Exactly 0.5 s is still refused: after 2.0, 2.5 fails and 2.75 passes.
  if (_lastAdmitted && now - *_lastAdmitted <= kMinimumInterval) return false;
  _lastAdmitted = now;
  return true;
}

void HapticGate::PulseGated(HapticType type) {
  if (Ask()) PulseUngated(type);
}

void HapticGate::PulseUngated(HapticType type) {
  if (!_vibrationOn) return;
  // A run without a haptics device feels nothing.
  if (Haptics* haptics = _engine.GetServices().haptics) haptics->Pulse(type);
}

}  // namespace tc
