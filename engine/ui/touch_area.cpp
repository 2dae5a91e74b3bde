/*
 * Turns the event system's press and lift into binding calls.
 */
#include "engine/ui/touch_area.h"

#include "engine/core/engine.h"
#include "engine/ui/ui_event_system.h"

namespace tc {

void TouchArea::PointerDown() {
  if (!IsActiveAndEnabled()) return;
  _onPointerDown.Invoke();
}

// An area disabled by the time of the lift skips its up bindings.
void TouchArea::PointerUp() {
  if (!IsActiveAndEnabled()) return;
  _onPointerUp.Invoke();
}

void TouchArea::Awake() { GetEngine().Module<UiEventSystem>(); }

TC_REGISTER_COMPONENT(TouchArea);

}  // namespace tc
