// CanvasMapping: how canvas units (1080 x 1920 reference, origin at the centre, +y up) sit on a
// screen of pixels (origin at the bottom left, +y up). The event system and the renderer share it.
#pragma once

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace tc {

inline constexpr float kCanvasReferenceWidth = 1080;
inline constexpr float kCanvasReferenceHeight = 1920;

struct CanvasMapping {
  // Pixels per canvas unit: the reference fits the screen whole, centred.
  float scale = 1;
  Vec2 screenCentre{0};

  static CanvasMapping ForScreen(const Screen& screen);

  Vec2 ToCanvas(Vec2 pixels) const { return (pixels - screenCentre) / scale; }
  Vec2 ToScreen(Vec2 units) const { return screenCentre + units * scale; }
};

}  // namespace tc
