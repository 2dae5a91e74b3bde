/*
 * Works out an element's rectangle on its nearest canvas for hit tests.
 */
#include "engine/ui/ui_element.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace tc {

bool CanvasRect::Contains(Vec2 point) const {
  // Absolute, so a negative size still hits; edges count as inside.
  Vec2 half = glm::abs(size) * 0.5f;
  return std::abs(point.x - centre.x) <= half.x && std::abs(point.y - centre.y) <= half.y;
}

Canvas* UiElement::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

CanvasRect UiElement::GetCanvasRect() const {
  CanvasRect rect;
  Canvas* canvas = GetCanvas();
  if (!canvas) return rect;
  // The element's placement in the canvas node's own space.
  Mat4 relative = canvas->GetNode().WorldToLocal() * GetNode().LocalToWorld();
  rect.centre = Vec2(relative[3]);
  // Column lengths give the scale without rotation: a size of 100 under scale 2 becomes 200.
  Vec2 scale(glm::length(Vec3(relative[0])), glm::length(Vec3(relative[1])));
  rect.size = _size * scale;
  return rect;
}

}  // namespace tc
