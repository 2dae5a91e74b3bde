/*
 * Runs a button's bindings first and the event system's click listeners after; a disabled or
 * non-interactable button does neither.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_event_system.h"

namespace tc {

void Button::Click() {
  if (!IsActiveAndEnabled() || !_interactable) return;
  _onClick.Invoke();
  GetEngine().Module<UiEventSystem>().ButtonClicked();
}

void Button::Awake() { GetEngine().Module<UiEventSystem>(); }

TC_REGISTER_COMPONENT(Button);

}  // namespace tc
