#include "engine/core/input.h"

namespace tc {

void Input::PressAt(Vec2 position) {
  _pendingPosition = position;
  _pendingHeld = true;
  _pendingPress = true;
}

void Input::MoveTo(Vec2 position) { _pendingPosition = position; }

void Input::Release() {
  if (!_pendingHeld) return;
  _pendingHeld = false;
  _pendingRelease = true;
}

void Input::BeginFrame() {
  _position = _pendingPosition;
  _held = _pendingHeld;
  _pressedThisFrame = _pendingPress;
  _releasedThisFrame = _pendingRelease;
  _pendingPress = false;
  _pendingRelease = false;
}

}  // namespace tc
