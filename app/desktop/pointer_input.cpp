/*
 * Scales mouse and finger positions to drawable pixels, flips them to y up and passes them on as
 * presses, moves and releases. `_finger` and `_mouseHeld` keep the two sources apart: while one
 * holds the pointer, a press from the other is swallowed. Positions are right only as long as
 * SetSizes has been given the current sizes.
 */
#include "app/desktop/pointer_input.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/input.h"

namespace tc {

void PointerInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // At least 1 each way, as FromWindow divides by the window's size.
  _window = Vec2(std::max(1, windowWidth), std::max(1, windowHeight));
  _drawable = Vec2(std::max(1, drawableWidth), std::max(1, drawableHeight));
}

// With a 540 by 960 window on a 1080 by 1920 drawable, (100, 200) scales to (200, 400) and flips
// to (200, 1520).
Vec2 PointerInput::FromWindow(float x, float y) const {
  Vec2 pixels = Vec2(x, y) * (_drawable / _window);
  return Vec2(pixels.x, _drawable.y - pixels.y);
}

Vec2 PointerInput::FromNormalised(float x, float y) const { return Vec2(x * _drawable.x, (1 - y) * _drawable.y); }

bool PointerInput::Handle(const SDL_Event& event, Input& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
      // Touches also arrive as mouse events SDL makes up; the finger events already count them.
      Uint32 which = event.type == SDL_MOUSEMOTION ? event.motion.which : event.button.which;
      if (which == SDL_TOUCH_MOUSEID || _finger) return true;
      if (event.type == SDL_MOUSEMOTION) {
        input.MoveTo(FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return true;
      }
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      Vec2 at = FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        _mouseHeld = true;
        input.PressAt(at);
      } else if (_mouseHeld) {
        // Only a press taken here is released. The move comes first, so that the release happens
        // where the button came up.
        _mouseHeld = false;
        input.MoveTo(at);
        input.Release();
      }
      return true;
    }
    case SDL_FINGERDOWN:
      if (_finger || _mouseHeld) return true;
      _finger = event.tfinger.fingerId;
      input.PressAt(FromNormalised(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERMOTION:
      // An empty `_finger` equals no id, so motion is ignored when no finger drives the pointer.
      if (_finger == event.tfinger.fingerId) input.MoveTo(FromNormalised(event.tfinger.x, event.tfinger.y));
      return true;
    case SDL_FINGERUP:
      if (_finger != event.tfinger.fingerId) return true;
      _finger.reset();
      input.MoveTo(FromNormalised(event.tfinger.x, event.tfinger.y));
      input.Release();
      return true;
    default:
      return false;
  }
}

}  // namespace tc
