// GameSettings: the player's switches — sound, music, vibration, effects — kept in the store, read
// when the run starts and applied wherever they count: the audio system, the haptic gate, and the
// effects that only show (shakes, flashes).
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/engine_module.h"

namespace tc {

class Engine;

enum class Setting { Sound, Music, Vibration, Effects };

class GameSettings : public EngineModule {
 public:
  // Reads the store and applies what it holds.
  explicit GameSettings(Engine& engine);

  bool IsOn(Setting setting) const;
  // Stores the new value and applies it at once.
  void Set(Setting setting, bool on);
  void Toggle(Setting setting) { Set(setting, !IsOn(setting)); }
  // The run's own word (a command-line option): effects stay off whatever is stored, and the
  // stored choice is left as it was.
  void ForceEffectsOff();
  bool EffectsShown() const { return IsOn(Setting::Effects) && !_effectsForcedOff; }

  static std::string_view KeyOf(Setting setting);

 private:
  void Apply();

  Engine& _engine;
  bool _on[4] = {true, true, true, true};
  bool _effectsForcedOff = false;
};

}  // namespace tc
