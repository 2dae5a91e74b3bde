/*
 * Reaches node and engine through the owning object, and turns changes of the enabled flag into
 * OnEnable and OnDisable calls.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace tc {

Node& Component::GetNode() const { return _gameObject->GetNode(); }

Engine& Component::GetEngine() const { return _gameObject->GetEngine(); }

bool Component::IsActiveAndEnabled() const {
  return _enabled && _gameObject->_live && _gameObject->_activeInHierarchy && _life.Alive();
}

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  // While the object is inactive only the flag changes; AwakeAndEnable reads it on activation,
  // after Awake.
  if (!_gameObject->_live || !_gameObject->_activeInHierarchy) return;
  if (enabled) {
    GetEngine().CallEnable(*this);
  } else {
    // Stops no routines, unlike deactivating the object.
    GetEngine().CallDisable(*this);
  }
}

}  // namespace tc
