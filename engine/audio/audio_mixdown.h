// AudioMixdown: an audio output that lays every one-shot at its game time on one track and writes
// it as a 16-bit WAV file, so a run's sound can be checked and heard without a device.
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

  int SampleRate() const { return _sampleRate; }
  // The mono track from game time 0 to the end of the last sound, clamped to full scale.
  std::vector<float> Mix() const;
  // False with a message when the file cannot be written.
  bool WriteWav(const std::filesystem::path& file, std::string* error) const;

 private:
  int _sampleRate;
  std::vector<OneShot> _played;
};

// Sends every one-shot to two outputs: the device and a mixdown in a window.
class AudioFanOut : public AudioOutput {
 public:
  AudioFanOut(AudioOutput& first, AudioOutput& second) : _first(first), _second(second) {}
  void Play(const OneShot& oneShot) override {
    _first.Play(oneShot);
    _second.Play(oneShot);
  }

 private:
  AudioOutput& _first;
  AudioOutput& _second;
};

}  // namespace tc
