// GameUI: the level's screen overlay. For now only the members the level controller calls; the
// joystick, the progress bar, the curtain and the result screens are filled in by the HUD's own work.
#pragma once

#include "engine/core/behaviour.h"
#include "game/flow/registered_instance.h"

namespace tc {

class GameUI : public Behaviour {
 public:
  static inline RegisteredInstance<GameUI> Instance;

  // Opens the win screen `delay` seconds from now.
  virtual void ShowWinPanelDelay(float delay) { (void)delay; }
  // Opens the lose screen `delay` seconds from now.
  virtual void ShowGameOverPanelDelay(float delay) { (void)delay; }

 protected:
  void Awake() override;
};

}  // namespace tc
