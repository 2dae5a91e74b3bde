#include "engine/audio/audio_mixdown.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tc {

namespace {

void PutLittleEndian(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void AudioMixdown::Play(const OneShot& oneShot) {
  if (!oneShot.clip || oneShot.clip->Samples().empty() || oneShot.volume <= 0) return;
  _played.push_back(oneShot);
}

std::vector<float> AudioMixdown::Mix() const {
  std::vector<float> track;
  for (const OneShot& oneShot : _played) {
    const AudioClip& clip = *oneShot.clip;
    // Clips keep their own rate; step through them at the ratio to the track's.
    double step = static_cast<double>(clip.SampleRate()) / _sampleRate;
    auto first = static_cast<size_t>(std::llround(std::max(0.0, oneShot.time) * _sampleRate));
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

bool AudioMixdown::WriteWav(const std::filesystem::path& file, std::string* error) const {
  std::vector<float> track = Mix();
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    if (error) *error = "cannot write the sound to " + file.string();
    return false;
  }
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(track.size() * 2);
  out.write("RIFF", 4);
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
  out.flush();
  if (!out) {
    if (error) *error = "cannot write the sound to " + file.string();
    return false;
  }
  return true;
}

}  // namespace tc
