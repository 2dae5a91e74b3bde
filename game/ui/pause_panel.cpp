/*
 * Opens and closes the pause panel and keeps the engine's pause in step with it through _isShown.
 * Open does the actual pausing without a sound; Pause is the same with a click in front, Resume
 * undoes it, and TogglePause picks between the two. The switches hold no state here: they change
 * GameSettings, and the labels are written again from what it reports. The two free functions at
 * the end look the panel up in the scene for callers that have no reference to it.
 */
#include "game/ui/pause_panel.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/core/game_events.h"

namespace tc {

namespace {

// With name "SOUND" and on false the label reads "SOUND: OFF"; an unset label is skipped.
void ShowSwitch(const Ref<UiText>& label, const char* name, bool on) {
  if (UiText* text = label.Get()) text->SetText(std::string(name) + (on ? ": ON" : ": OFF"));
}

}  // namespace

void PausePanel::Reflect(TypeBuilder<PausePanel>& t) {
  t.Field("_panel", &PausePanel::_panel)
      .Field("_pauseButton", &PausePanel::_pauseButton)
      .Field("_soundLabel", &PausePanel::_soundLabel)
      .Field("_musicLabel", &PausePanel::_musicLabel)
      .Field("_vibrationLabel", &PausePanel::_vibrationLabel)
      .Field("_effectsLabel", &PausePanel::_effectsLabel);
  t.Method("Pause", &PausePanel::Pause)
      .Method("Resume", &PausePanel::Resume)
      .Method("TogglePause", &PausePanel::TogglePause)
      .Method("RestartLevel", &PausePanel::RestartLevel)
      .Method("ToggleSound", &PausePanel::ToggleSound)
      .Method("ToggleMusic", &PausePanel::ToggleMusic)
      .Method("ToggleVibration", &PausePanel::ToggleVibration)
      .Method("ToggleEffects", &PausePanel::ToggleEffects);
}

void PausePanel::Awake() { Instance.Register(*this); }

void PausePanel::Start() {
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
  ShowSettings();
}

void PausePanel::OnEnable() {
  // The callback captures this, so the subscription must not outlive the panel: its id is kept for
  // OnDisable to cancel.
  _eventsSubscription =
      GetEngine().Module<GameEvents>().Subscribe([this](const GameEvent& event) { OnGameEvent(event); });
}

void PausePanel::OnDisable() {
  // FindModule may come back null, in which case there is nothing left to unsubscribe from.
  if (GameEvents* events = GetEngine().FindModule<GameEvents>()) events->Unsubscribe(_eventsSubscription);
  // A panel that goes away (its level unloaded) takes its pause with it.
  if (_isShown) GetEngine().SetPaused(false);
  _isShown = false;
}

void PausePanel::OnGameEvent(const GameEvent& event) {
  // The level is decided: its result screen takes the corner the button sat in.
  if (event.name == "end" && _pauseButton) _pauseButton->SetActive(false);
}

// Tests _isShown itself, although Open does too, so that a press on an open panel makes no click.
void PausePanel::Pause() {
  if (_isShown) return;
  Click();
  Open();
}

void PausePanel::Open() {
  if (_isShown) return;
  _isShown = true;
  GetEngine().SetPaused(true);
  if (GameObject* panel = _panel.Get()) panel->SetActive(true);
  // Settings may have changed since the labels were last written, so they are refreshed on
  // opening.
  ShowSettings();
}

void PausePanel::Resume() {
  // A closed panel must not touch the engine's pause, and RestartLevel calls this without checking
  // first.
  if (!_isShown) return;
  Click();
  _isShown = false;
  GetEngine().SetPaused(false);
  if (GameObject* panel = _panel.Get()) panel->SetActive(false);
}

void PausePanel::TogglePause() { _isShown ? Resume() : Pause(); }

void PausePanel::RestartLevel() {
  // Lifts the pause before the load, so the level does not start again with the engine still
  // paused.
  Resume();
  GetEngine().LoadScene(GetEngine().ActiveSceneName());
}

// The toggles take no arguments so that they can be registered by name in Reflect; Switch does the
// work for the four of them.
void PausePanel::ToggleSound() { Switch(Setting::Sound); }
void PausePanel::ToggleMusic() { Switch(Setting::Music); }
void PausePanel::ToggleVibration() { Switch(Setting::Vibration); }
void PausePanel::ToggleEffects() { Switch(Setting::Effects); }

void PausePanel::Switch(Setting setting) {
  Click();
  GetEngine().Module<GameSettings>().Toggle(setting);
  ShowSettings();
}

// Rewrites all four labels from GameSettings, whichever one changed, so a label cannot drift from
// its setting.
void PausePanel::ShowSettings() {
  const GameSettings& settings = GetEngine().Module<GameSettings>();
  ShowSwitch(_soundLabel, "SOUND", settings.IsOn(Setting::Sound));
  ShowSwitch(_musicLabel, "MUSIC", settings.IsOn(Setting::Music));
  ShowSwitch(_vibrationLabel, "VIBRATION", settings.IsOn(Setting::Vibration));
  ShowSwitch(_effectsLabel, "EFFECTS", settings.IsOn(Setting::Effects));
}

void PausePanel::Click() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonClick();
}

// True means a panel was found, whether the call opened or closed it. The change comes with a
// click, as from the button.
bool TogglePauseOf(Engine& engine) {
  PausePanel* panel = engine.FindFirst<PausePanel>();
  if (!panel) return false;
  panel->TogglePause();
  return true;
}

// Opens and never toggles, so losing focus twice leaves the panel up; a scene without one is not
// paused.
void PauseFor(Engine& engine) {
  // Nobody pressed anything: no click.
  if (PausePanel* panel = engine.FindFirst<PausePanel>()) panel->Open();
}

TC_REGISTER_COMPONENT(PausePanel);

}  // namespace tc
