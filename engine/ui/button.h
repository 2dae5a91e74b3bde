// Button: calls its click bindings when a touch that went down on it is lifted on it, while it
// is interactable. The touch is caught by an element on its object or below it.
#pragma once

#include "engine/core/component.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_event.h"

namespace tc {

class Button : public Component {
 public:
  static void Reflect(TypeBuilder<Button>& t) {
    t.Field("_interactable", &Button::_interactable).Field("_onClick", &Button::_onClick);
    t.Method("Click", &Button::Click);
  }

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  SceneEvent& OnClick() { return _onClick; }

  // What a completed tap does: the bindings, when enabled and interactable.
  void Click();

  void Awake() override;

 private:
  bool _interactable = true;
  SceneEvent _onClick;
};

}  // namespace tc
