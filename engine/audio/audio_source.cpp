/*
 * Turns a play request into a OneShot and hands it to AudioSystem, which stamps its time.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace tc {

void AudioSource::PlayOneShot(const SharedAudioClip& clip, float volumeScale) {
  if (!clip || _mute || !IsActiveAndEnabled()) return;
  OneShot oneShot;
  oneShot.clip = clip;
  // Only the source's volume is capped: 0.5 scaled by 3 gives 1.5.
  oneShot.volume = std::clamp(_volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
  oneShot.sourcePath = GetGameObject().Path();
  GetEngine().Module<AudioSystem>().Play(std::move(oneShot));
}

TC_REGISTER_COMPONENT(AudioSource);

}  // namespace tc
