// TouchArea: calls its bindings when a finger goes down on it and when that finger is lifted,
// wherever it is by then. The touch is caught by an element on its object or below it.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_event.h"

namespace tc {

class TouchArea : public Component {
 public:
  static void Reflect(TypeBuilder<TouchArea>& t) {
    t.Field("_onPointerDown", &TouchArea::_onPointerDown).Field("_onPointerUp", &TouchArea::_onPointerUp);
    t.Method("PointerDown", &TouchArea::PointerDown).Method("PointerUp", &TouchArea::PointerUp);
  }

  SceneEvent& OnPointerDown() { return _onPointerDown; }
  SceneEvent& OnPointerUp() { return _onPointerUp; }

  // What the event system calls; a disabled touch area does nothing.
  void PointerDown();
  void PointerUp();

  void Awake() override;

 private:
  SceneEvent _onPointerDown;
  SceneEvent _onPointerUp;
};

}  // namespace tc
