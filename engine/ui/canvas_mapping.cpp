/*
 * Fits the reference canvas whole onto a screen.
 */
#include "engine/ui/canvas_mapping.h"

#include <algorithm>

namespace tc {

CanvasMapping CanvasMapping::ForScreen(const Screen& screen) {
  // Keeps the scale above zero, since ToCanvas divides by it.
  float width = static_cast<float>(std::max(1, screen.width));
  float height = static_cast<float>(std::max(1, screen.height));
  CanvasMapping mapping;
  // 1080 x 2400 gives min(1, 1.25) = 1.
  mapping.scale = std::min(width / kCanvasReferenceWidth, height / kCanvasReferenceHeight);
  mapping.screenCentre = Vec2(width, height) * 0.5f;
  return mapping;
}

}  // namespace tc
