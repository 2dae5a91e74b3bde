#include "engine/audio/audio_system.h"

#include "engine/core/engine.h"

namespace tc {

void AudioSystem::Play(OneShot oneShot) {
  if (!_output || !oneShot.clip) return;
  oneShot.time = _engine.GetTime().time;
  oneShot.frame = _engine.GetTime().frameCount;
  _output->Play(oneShot);
}

}  // namespace tc
