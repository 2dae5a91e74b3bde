// AudioOutput: where one-shots go — the app's mixer, a recorder in tests, or nowhere.
#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"

namespace tc {

struct OneShot {
  SharedAudioClip clip;
  // The source's volume times the one-shot's volume scale.
  float volume = 1;
  // Who played it and when, for recorders and logs.
  std::string sourcePath;
  double time = 0;
  std::int64_t frame = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const OneShot& oneShot) = 0;
};

}  // namespace tc
