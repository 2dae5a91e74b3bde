#include "game/camera/camera_setup_switch.h"

#include "engine/anim/animator.h"
#include "engine/render/virtual_camera.h"

namespace tc {

TC_REGISTER_COMPONENT(CameraSetupSwitch);

void CameraSetupSwitch::LateUpdate() {
  if (!_animator) return;
  const std::string& state = _animator->CurrentStateName();
  if (state == _shownState) return;
  // A state without a set-up of its own keeps the camera that is live.
  bool known = false;
  for (const Setup& setup : _setups) known = known || setup.state == state;
  if (!known) return;
  _shownState = state;
  for (const Setup& setup : _setups) {
    if (setup.camera) setup.camera->SetPriority(setup.state == state ? kLivePriority : kWaitingPriority);
  }
}

}  // namespace tc
