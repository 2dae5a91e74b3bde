// CameraSetupSwitch: the states of the rig's switch animator ("Play", "Fight", "Finish") choose
// which virtual camera is live, by raising that one's priority above the others.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/scene/reflection.h"

namespace tc {

class Animator;
class VirtualCamera;

class CameraSetupSwitch : public Behaviour {
 public:
  struct Setup {
    std::string state;
    Ref<VirtualCamera> camera;

    static void Reflect(StructFields<Setup>& f) { f.Field("state", &Setup::state).Field("camera", &Setup::camera); }
  };

  static void Reflect(TypeBuilder<CameraSetupSwitch>& t) {
    t.Field("_animator", &CameraSetupSwitch::_animator).Field("_setups", &CameraSetupSwitch::_setups);
  }

  void LateUpdate() override;

 private:
  static constexpr int kLivePriority = 20;
  static constexpr int kWaitingPriority = 0;

  Ref<Animator> _animator;
  std::vector<Setup> _setups;
  std::string _shownState;
};

}  // namespace tc
