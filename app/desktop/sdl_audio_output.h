// SdlAudioOutput: mixes the game's one-shots on SDL's audio device; without a device it is silent.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_output.h"

namespace tc {

class SdlAudioOutput : public AudioOutput {
 public:
  // Opens the default device; when there is none the output stays silent and says nothing.
  SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput() override;

  bool HasDevice() const { return _device != 0; }
  void Play(const OneShot& oneShot) override;
  void PlayMusic(const MusicCue& cue) override;
  // Stops the sound while the game is paused (the window minimised), and starts it again.
  void SetPaused(bool paused);

 private:
  struct Voice {
    SharedAudioClip clip;
    double position = 0;
    float volume = 1;
  };
  struct Music {
    SharedAudioClip clip;
    double position = 0;
    float volume = 0;
    float targetVolume = 0;
    // Volume change per device sample while fading.
    float volumeStep = 0;
  };
  static void Callback(void* self, unsigned char* stream, int bytes);
  void Mix(float* out, int frames);
  void MixMusic(float* out, int frames);

  unsigned _device = 0;
  int _sampleRate = 44100;
  bool _ownsAudio = false;
  // Touched only with the device locked.
  std::vector<Voice> _voices;
  Music _music;
};

}  // namespace tc
