// AudioSource: plays clips as one-shots that mix with whatever already plays, at its own volume.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/scene/reflection.h"

namespace tc {

class AudioSource : public Component {
 public:
  static void Reflect(TypeBuilder<AudioSource>& t) {
    t.Field("_volume", &AudioSource::_volume).Field("_mute", &AudioSource::_mute);
  }

  // 0 to 1; values outside are kept as written and clamped when played.
  float Volume() const { return _volume; }
  void SetVolume(float volume) { _volume = volume; }
  bool Mute() const { return _mute; }
  void SetMute(bool mute) { _mute = mute; }

  // Plays the clip once at the source's volume times `volumeScale` (negative counts as 0). Does
  // nothing without a clip, when muted, or while the source is disabled or its object inactive.
  void PlayOneShot(const SharedAudioClip& clip, float volumeScale = 1);

 private:
  float _volume = 1;
  bool _mute = false;
};

}  // namespace tc
