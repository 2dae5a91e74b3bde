// AudioSystem: hands the one-shots of every audio source to the run's audio output.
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

  void Play(OneShot oneShot);

 private:
  Engine& _engine;
  AudioOutput* _output = nullptr;
};

}  // namespace tc
