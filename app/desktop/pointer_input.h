// PointerInput: turns SDL's mouse and finger events into the engine's one pointer — pixels of the
// drawable, y up, origin at the bottom left. The first finger down drives it until it lifts.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"

union SDL_Event;

namespace tc {

class Input;

class PointerInput {
 public:
  // The window's size in its own coordinates and the drawable's in pixels.
  void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // True when the event was a pointer event (and went to `input`).
  bool Handle(const SDL_Event& event, Input& input);

  // A mouse position in window coordinates (y down) as pointer pixels.
  Vec2 FromWindow(float x, float y) const;
  // A finger position, 0 to 1 across the window (y down), as pointer pixels.
  Vec2 FromNormalised(float x, float y) const;

 private:
  Vec2 _window{540, 960};
  Vec2 _drawable{540, 960};
  std::optional<std::int64_t> _finger;
  bool _mouseHeld = false;
};

}  // namespace tc
