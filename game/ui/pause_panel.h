// PausePanel: the pause button in the corner of the HUD and the panel it opens — the game stands
// still behind it while the player resumes, restarts the level or switches sound, music,
// vibration and effects. Keys, the back action and a window losing focus open it too.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/core/game_settings.h"
#include "game/core/registered_instance.h"

namespace tc {

class Engine;
class UiText;
struct GameEvent;

class PausePanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PausePanel>& t);

  static inline RegisteredInstance<PausePanel> Instance;

  // The pause button's handler: a click, and the panel opens.
  void Pause();
  // The panel opens without a sound (the window lost focus).
  void Open();
  void Resume();
  void TogglePause();
  // Plays the level again from its start.
  void RestartLevel();
  void ToggleSound();
  void ToggleMusic();
  void ToggleVibration();
  void ToggleEffects();

  bool IsShown() const { return _isShown; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameEvent(const GameEvent& event);
  // A click, then the switch, so turning the sound off is still heard once.
  void Switch(Setting setting);
  void ShowSettings();
  void Click();

  Ref<GameObject> _panel;
  Ref<GameObject> _pauseButton;
  Ref<UiText> _soundLabel;
  Ref<UiText> _musicLabel;
  Ref<UiText> _vibrationLabel;
  Ref<UiText> _effectsLabel;

  bool _isShown = false;
  std::uint64_t _eventsSubscription = 0;
};

// What the keys and the back action do (Esc, P, the phone's back): the level's pause panel opens,
// or closes if it is open. False when the scene has none.
bool TogglePauseOf(Engine& engine);
// Losing focus or being minimised: the panel is up when the player comes back.
void PauseFor(Engine& engine);

}  // namespace tc
