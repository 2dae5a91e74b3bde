// AudioRecorder: an audio output that keeps every one-shot and music cue, so tests can tell what
// played.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/audio_output.h"

namespace tc {

class AudioRecorder : public AudioOutput {
 public:
  void Play(const OneShot& oneShot) override { _played.push_back(oneShot); }
  void PlayMusic(const MusicCue& cue) override { _musicCues.push_back(cue); }

  const std::vector<OneShot>& Played() const { return _played; }
  // How many one-shots of the clip of this name have played.
  int CountOf(std::string_view clipName) const;
  const std::vector<MusicCue>& MusicCues() const { return _musicCues; }
  void Clear() { _played.clear(); }

 private:
  std::vector<OneShot> _played;
  std::vector<MusicCue> _musicCues;
};

}  // namespace tc
