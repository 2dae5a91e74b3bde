// AudioSystem: hands the one-shots of every audio source, and the music, to the run's audio
// output — unless the player has switched them off.
#pragma once

#include "engine/audio/audio_output.h"
#include "engine/core/engine_module.h"

namespace tc {

class Engine;

class AudioSystem : public EngineModule {
 public:
  explicit AudioSystem(Engine& engine) : _engine(engine) {}

  // Not owned; null (the default) plays nothing, as a run without a sound device does.
  void SetOutput(AudioOutput* output) { _output = output; }
  AudioOutput* Output() const { return _output; }

  // Switched off, nothing of the kind reaches the output (nor a recording of the run).
  void SetEffectsOn(bool on) { _effectsOn = on; }
  bool EffectsOn() const { return _effectsOn; }
  void SetMusicOn(bool on);
  bool MusicOn() const { return _musicOn; }

  void Play(OneShot oneShot);
  // The music from now on (see MusicCue); stamped with the game time.
  void PlayMusic(MusicCue cue);

 private:
  Engine& _engine;
  AudioOutput* _output = nullptr;
  // What the music is meant to be, kept while it is switched off so switching on brings it back.
  MusicCue _music;
  bool _effectsOn = true;
  bool _musicOn = true;
};

}  // namespace tc
