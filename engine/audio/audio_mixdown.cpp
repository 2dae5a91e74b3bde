/*
 * Collects one-shots and music cues during a run and renders them afterwards. Mix lays down the
 * music first, adds each one-shot at its start sample, growing the track as needed, and clamps the
 * sum. WriteWav renders afresh on each call and stores the result as 16-bit mono. Times become
 * positions through SampleAt.
 */
#include "engine/audio/audio_mixdown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tc {

namespace {

// Shifting bytes out one by one makes the file independent of the host's byte order: 22050
// (0x5622) is written as 22 56.
void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void AudioMixdown::Play(const OneShot& oneShot) {
  // Mix dereferences each stored clip unchecked and relies on this test.
  if (!oneShot.clip || oneShot.clip->Samples().empty() || oneShot.volume <= 0) return;
  _played.push_back(oneShot);
}

void AudioMixdown::PlayMusic(const MusicCue& cue) { _cues.push_back(cue); }

size_t AudioMixdown::SampleAt(double time) const {
  return static_cast<size_t>(std::llround(std::max(0.0, time) * _sampleRate));
}

std::vector<float> AudioMixdown::Mix() const {
  std::vector<float> track;
  MixMusic(track);
  for (const OneShot& oneShot : _played) {
    const AudioClip& clip = *oneShot.clip;
    // Clips keep their own rate; step through them at the ratio to the track's.
    double step = static_cast<double>(clip.SampleRate()) / _sampleRate;
    auto first = SampleAt(oneShot.time);
    // A clip of 1000 samples at 44100 Hz on a 22050 Hz track has a step of 2 and fills 500
    // samples.
    auto length = static_cast<size_t>(static_cast<double>(clip.Samples().size()) / step);
    if (track.size() < first + length) track.resize(first + length, 0.0f);
    for (size_t i = 0; i < length; ++i) {
      auto source = static_cast<size_t>(static_cast<double>(i) * step);
      if (source >= clip.Samples().size()) break;
      track[first + i] += clip.Samples()[source] * oneShot.volume;
    }
  }
  for (float& sample : track) sample = std::clamp(sample, -1.0f, 1.0f);
  return track;
}

// Cues must have been added in time order, as each one lasts until the next one's start.
void AudioMixdown::MixMusic(std::vector<float>& track) const {
  bool playing =
      std::any_of(_cues.begin(), _cues.end(), [](const MusicCue& cue) { return cue.clip && cue.volume > 0; });
  if (!playing) return;
  double lastCue = _cues.back().time + _cues.back().fadeSeconds;
  track.resize(std::max(track.size(), SampleAt(std::max(_end, lastCue))), 0.0f);
  SharedAudioClip clip;
  size_t loopStart = 0;
  float volume = 0;
  for (size_t c = 0; c < _cues.size(); ++c) {
    const MusicCue& cue = _cues[c];
    size_t from = SampleAt(cue.time);
    size_t to = c + 1 < _cues.size() ? SampleAt(_cues[c + 1].time) : track.size();
    // Another tune starts from its beginning; the same one plays on where it was.
    if (cue.clip != clip) {
      clip = cue.clip;
      loopStart = from;
    }
    // Volume holds the level last reached, so a cue that interrupts a fade from 0.8 to 0 halfway
    // starts at 0.4. Without a clip both ends are 0, silencing the music at once.
    const float startVolume = clip ? volume : 0;
    const float endVolume = clip ? cue.volume : 0;
    // At least one sample, so a fade of 0 does not divide by zero.
    const double fadeSamples = std::max(1.0, static_cast<double>(cue.fadeSeconds) * _sampleRate);
    for (size_t i = from; i < to && i < track.size(); ++i) {
      double progress = std::min(1.0, static_cast<double>(i - from) / fadeSamples);
      volume = startVolume + static_cast<float>(progress) * (endVolume - startVolume);
      if (!clip || clip->Samples().empty() || volume <= 0) continue;
      // Music keeps its own rate like any clip.
      double step = static_cast<double>(clip->SampleRate()) / _sampleRate;
      // The remainder wraps the position to loop the clip.
      auto source = static_cast<size_t>(static_cast<double>(i - loopStart) * step) % clip->Samples().size();
      track[i] += clip->Samples()[source] * volume;
    }
  }
}

bool AudioMixdown::WriteWav(const std::filesystem::path& file, std::string* error) const {
  std::vector<float> track = Mix();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write the sound to " + file.string();
    return false;
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(track.size() * 2);
  out.write("RIFF", 4);
  // The size leaves out the first 8 bytes: 36 header bytes follow it, then the samples.
  PutLittleEndian(out, 36 + dataBytes, 4);
  out.write("WAVEfmt ", 8);
  PutLittleEndian(out, 16, 4);  // the format block's size
  PutLittleEndian(out, 1, 2);   // integer samples
  PutLittleEndian(out, 1, 2);   // mono
  PutLittleEndian(out, static_cast<std::uint32_t>(_sampleRate), 4);
  PutLittleEndian(out, static_cast<std::uint32_t>(_sampleRate * 2), 4);
  PutLittleEndian(out, 2, 2);
  PutLittleEndian(out, 16, 2);
  out.write("data", 4);
  PutLittleEndian(out, dataBytes, 4);
  for (float sample : track) {
    auto value = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  // Flushing brings out failures of buffered writes before the stream is tested.
  out.flush();
  if (!out) {
    if (error) *error = "cannot write the sound to " + file.string();
    return false;
  }
  return true;
}

}  // namespace tc
