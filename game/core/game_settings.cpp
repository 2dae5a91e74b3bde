/*
 * Holds four on/off switches in memory, each backed by its own key in the store. Construction
 * loads them and Set writes one back, and both finish in Apply, which hands sound, music and
 * vibration to their modules. The effects switch is not handed on; callers ask for it.
 */
#include "game/core/game_settings.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "game/core/haptic_gate.h"
#include "game/core/stored_keys.h"

namespace tc {

namespace {

constexpr Setting kAllSettings[] = {Setting::Sound, Setting::Music, Setting::Vibration, Setting::Effects};

// The enum value is the slot in `_on`, so a fifth setting needs a longer array as well as a row in
// kAllSettings.
size_t IndexOf(Setting setting) { return static_cast<size_t>(setting); }

}  // namespace

GameSettings::GameSettings(Engine& engine) : _engine(engine) {
  for (Setting setting : kAllSettings) {
    // Anything but 0 is on: a hand-edited store does not switch the sound off by accident.
    _on[IndexOf(setting)] = _engine.Store().GetInt(KeyOf(setting), 1) != 0;
  }
  Apply();
}

bool GameSettings::IsOn(Setting setting) const { return _on[IndexOf(setting)]; }

void GameSettings::Set(Setting setting, bool on) {
  _on[IndexOf(setting)] = on;
  _engine.Store().SetInt(KeyOf(setting), on ? 1 : 0);
  Apply();
}

// Kept apart from `_on` and never stored, so a later Set cannot undo it.
void GameSettings::ForceEffectsOff() { _effectsForcedOff = true; }

std::string_view GameSettings::KeyOf(Setting setting) {
  switch (setting) {
    case Setting::Sound:
      return stored_keys::kSound;
    case Setting::Music:
      return stored_keys::kMusic;
    case Setting::Vibration:
      return stored_keys::kVibration;
    case Setting::Effects:
      return stored_keys::kEffects;
  }
  return stored_keys::kSound;
}

void GameSettings::Apply() {
  AudioSystem& audio = _engine.Module<AudioSystem>();
  audio.SetEffectsOn(IsOn(Setting::Sound));
  audio.SetMusicOn(IsOn(Setting::Music));
  _engine.Module<HapticGate>().SetVibrationOn(IsOn(Setting::Vibration));
}

}  // namespace tc
