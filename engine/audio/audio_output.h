// AudioOutput: where one-shots and the music go — the app's mixer, a recorder in tests, or nowhere.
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

// From `time` on, the music is `clip` played in a loop at `volume`, reached from the volume it had
// over `fadeSeconds`. The same clip as before keeps its place in the loop; another starts afresh.
// No clip, or a volume of 0 reached, is silence.
struct MusicCue {
  SharedAudioClip clip;
  float volume = 0;
  float fadeSeconds = 0;
  double time = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Play(const OneShot& oneShot) = 0;
  // Outputs that keep no music (a recorder of effects) ignore it.
  virtual void PlayMusic(const MusicCue& cue) { (void)cue; }
};

}  // namespace tc
