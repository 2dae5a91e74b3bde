#include "game/camera/camera_setup_switch.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/render/virtual_camera.h"

namespace tc {

TC_REGISTER_COMPONENT(CameraSetupSwitch);

void CameraSetupSwitch::LateUpdate() {
  if (!_animator) return;
  const std::string& state = _animator->CurrentStateName();
  if (state == _shownState) return;
  // A state without a set-up of its own keeps the camera that is live.
  if (std::none_of(_setups.begin(), _setups.end(), [&](const Setup& setup) { return setup.state == state; })) return;
  _shownState = state;
  for (const Setup& setup : _setups) {
    if (setup.camera) setup.camera->SetPriority(setup.state == state ? kLivePriority : kWaitingPriority);
  }
}

}  // namespace tc
