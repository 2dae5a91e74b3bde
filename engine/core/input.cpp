#include "engine/core/input.h"

#include <algorithm>
#include <cmath>

namespace tc {

namespace {

float OnWholePixel(float value) {
  if (!std::isfinite(value)) return 0;
  return std::clamp(std::round(value), -kFarthestPointer, kFarthestPointer);
}

}  // namespace

Vec2 OnWholePixels(Vec2 position) { return Vec2(OnWholePixel(position.x), OnWholePixel(position.y)); }

void Input::PressAt(Vec2 position) {
  position = OnWholePixels(position);
  if (_tap) _tap->Pressed(position);
  _pendingPosition = position;
  _pressPosition = position;
  _pendingHeld = true;
  _pendingPress = true;
}

void Input::MoveTo(Vec2 position) {
  position = OnWholePixels(position);
  if (_tap) _tap->Moved(position);
  _pendingPosition = position;
}

void Input::Release() {
  if (_tap) _tap->Released();
  if (!_pendingHeld) return;
  _pendingHeld = false;
  _pendingRelease = true;
}

void Input::BeginFrame() {
  // A frame with a press sees it where it went down, so a quick flick keeps its touch-down point;
  // moves after the press stay pending and show from the next frame on.
  _position = _pendingPress ? _pressPosition : _pendingPosition;
  _held = _pendingHeld;
  _pressedThisFrame = _pendingPress;
  _releasedThisFrame = _pendingRelease;
  _pendingPress = false;
  _pendingRelease = false;
}

void Input::Restore(const PointerState& state) {
  _held = _pendingHeld = state.held;
  _position = state.position;
  _pendingPosition = state.pending;
  _pendingPress = _pendingRelease = _pressedThisFrame = _releasedThisFrame = false;
}

}  // namespace tc
