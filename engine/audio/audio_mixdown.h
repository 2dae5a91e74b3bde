// AudioMixdown: an audio output that lays every one-shot and the music at their game times on one
// track and writes it as a 16-bit WAV file, so a run's sound can be checked and heard without a
// device.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"

namespace tc {

class AudioMixdown : public AudioOutput {
 public:
  explicit AudioMixdown(int sampleRate = 22050) : _sampleRate(sampleRate) {}

  void Play(const OneShot& oneShot) override;
  void PlayMusic(const MusicCue& cue) override;
  // The run ended at this game time: music still playing then is cut there.
  void EndAt(double time) { _end = time; }

  int SampleRate() const { return _sampleRate; }
  // The mono track from game time 0 to the end of the last sound (or the run's end, while music
  // plays), clamped to full scale.
  std::vector<float> Mix() const;
  // False with a message when the file cannot be written.
  bool WriteWav(const std::filesystem::path& file, std::string* error) const;

 private:
  void MixMusic(std::vector<float>& track) const;
  size_t SampleAt(double time) const;

  int _sampleRate;
  std::vector<OneShot> _played;
  std::vector<MusicCue> _cues;
  double _end = 0;
};

// Sends every one-shot to two outputs: the device and a mixdown in a window.
class AudioFanOut : public AudioOutput {
 public:
  AudioFanOut(AudioOutput& first, AudioOutput& second) : _first(first), _second(second) {}
  void Play(const OneShot& oneShot) override {
    _first.Play(oneShot);
    _second.Play(oneShot);
  }
  void PlayMusic(const MusicCue& cue) override {
    _first.PlayMusic(cue);
    _second.PlayMusic(cue);
  }

 private:
  AudioOutput& _first;
  AudioOutput& _second;
};

}  // namespace tc
