// UiElement: what UI images and texts share — a size in canvas units, placed by the node's
// position relative to its canvas, and whether it catches touches.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Canvas;

// An element's rectangle in its canvas's units.
struct CanvasRect {
  Vec2 centre{0};
  Vec2 size{0};
  bool Contains(Vec2 point) const;
};

class UiElement : public Component {
 public:
  static void Reflect(TypeBuilder<UiElement>& t) {
    t.Field("_size", &UiElement::_size).Field("_raycastTarget", &UiElement::_raycastTarget);
  }

  // Width and height in canvas units, before the scale of the node and its parents.
  Vec2 Size() const { return _size; }
  void SetSize(Vec2 size) { _size = size; }
  // Whether it catches touches (and so blocks whatever lies under it).
  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  // The nearest canvas at or above this object; null outside any canvas.
  Canvas* GetCanvas() const;
  // Where it is on its canvas: the node's position and scale relative to the canvas node (x and
  // y; rotation is not applied), the size scaled with it.
  CanvasRect GetCanvasRect() const;

 protected:
  explicit UiElement(bool raycastTarget) : _raycastTarget(raycastTarget) {}

 private:
  Vec2 _size{100, 100};
  bool _raycastTarget;
};

}  // namespace tc
