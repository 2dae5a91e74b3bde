#include "engine/audio/audio_system.h"

#include "engine/core/engine.h"

namespace tc {

void AudioSystem::SetMusicOn(bool on) {
  if (on == _musicOn) return;
  MusicCue meant = _music;
  // Off falls silent at once; on again brings back the music meant to play now.
  if (!on) PlayMusic(MusicCue{});
  _musicOn = on;
  _music = meant;
  if (on) PlayMusic(meant);
}

void AudioSystem::Play(OneShot oneShot) {
  if (!_output || !oneShot.clip || !_effectsOn) return;
  oneShot.time = _engine.GetTime().time;
  oneShot.frame = _engine.GetTime().frameCount;
  _output->Play(oneShot);
}

void AudioSystem::PlayMusic(MusicCue cue) {
  cue.time = _engine.GetTime().time;
  _music = cue;
  if (_output && _musicOn) _output->PlayMusic(cue);
}

}  // namespace tc
