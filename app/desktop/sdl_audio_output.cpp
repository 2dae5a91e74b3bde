/*
 * Mixes one-shots and one looping music clip into a mono float stream that SDL's audio thread
 * pulls through Callback. Play and PlayMusic change `_voices` and `_music` under the device lock,
 * which SDL also holds while the callback runs, so Mix and MixMusic take no lock themselves.
 */
#include "app/desktop/sdl_audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL.h>

namespace tc {

namespace {

// More voices than this at once are not heard apart; the oldest gives way.
constexpr size_t kMaxVoices = 32;

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  _ownsAudio = true;
  SDL_AudioSpec wanted{};
  wanted.freq = 44100;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 512;
  wanted.callback = &SdlAudioOutput::Callback;
  wanted.userdata = this;
  SDL_AudioSpec got{};
  // Only the rate may differ from what was asked; SDL converts the rest, so Mix can count on mono
  // floats.
  _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (_device == 0) return;
  _sampleRate = got.freq;
  // A device opens paused, so the callback first runs after `_sampleRate` is set.
  SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  // Closing ends the callback before the voices and music it reads are destroyed.
  if (_device) SDL_CloseAudioDevice(_device);
  if (_ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::Play(const OneShot& oneShot) {
  if (!_device || !oneShot.clip || oneShot.clip->Samples().empty() || oneShot.volume <= 0) return;
  SDL_LockAudioDevice(_device);
  if (_voices.size() >= kMaxVoices) _voices.erase(_voices.begin());
  _voices.push_back(Voice{oneShot.clip, 0, oneShot.volume});
  SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::PlayMusic(const MusicCue& cue) {
  if (!_device) return;
  SDL_LockAudioDevice(_device);
  // The clip already playing keeps its position and volume and only heads for the new target;
  // another clip starts from its beginning, silent.
  if (cue.clip != _music.clip) {
    _music.clip = cue.clip;
    _music.position = 0;
    _music.volume = 0;
  }
  _music.targetVolume = cue.clip ? cue.volume : 0;
  float fadeSamples = std::max(1.0f, cue.fadeSeconds * static_cast<float>(_sampleRate));
  // At 44100 samples a second, a 2 second fade from 0 to 0.5 takes 88200 steps of about 0.0000057.
  _music.volumeStep = std::abs(_music.targetVolume - _music.volume) / fadeSamples;
  if (cue.fadeSeconds <= 0) _music.volume = _music.targetVolume;
  SDL_UnlockAudioDevice(_device);
}

void SdlAudioOutput::SetPaused(bool paused) {
  if (_device) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, unsigned char* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioOutput::MixMusic(float* out, int frames) {
  if (!_music.clip || _music.clip->Samples().empty()) return;
  const std::vector<float>& samples = _music.clip->Samples();
  // A 22050 Hz clip on a 44100 Hz device steps by 0.5, so each of its samples is heard twice.
  double step = static_cast<double>(_music.clip->SampleRate()) / _sampleRate;
  for (int i = 0; i < frames; ++i) {
    if (_music.volume < _music.targetVolume)
      _music.volume = std::min(_music.targetVolume, _music.volume + _music.volumeStep);
    if (_music.volume > _music.targetVolume)
      _music.volume = std::max(_music.targetVolume, _music.volume - _music.volumeStep);
    out[i] += samples[static_cast<size_t>(_music.position)] * _music.volume;
    _music.position += step;
    // Subtracting the length instead of going back to 0 keeps the fraction, so the loop stays in
    // time.
    if (_music.position >= static_cast<double>(samples.size())) _music.position -= static_cast<double>(samples.size());
  }
}

void SdlAudioOutput::Mix(float* out, int frames) {
  // SDL does not promise a silent buffer, and everything below adds to it.
  std::memset(out, 0, static_cast<size_t>(frames) * sizeof(float));
  MixMusic(out, frames);
  for (Voice& voice : _voices) {
    const std::vector<float>& samples = voice.clip->Samples();
    // Clips keep their own rate; step through them at the ratio to the device's.
    double step = static_cast<double>(voice.clip->SampleRate()) / _sampleRate;
    for (int i = 0; i < frames; ++i) {
      auto index = static_cast<size_t>(voice.position);
      if (index >= samples.size()) break;
      out[i] += samples[index] * voice.volume;
      voice.position += step;
    }
  }
  std::erase_if(_voices, [](const Voice& voice) { return voice.position >= voice.clip->Samples().size(); });
  // Voices and music simply add up, so the sum can leave the range of -1 to 1.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace tc
