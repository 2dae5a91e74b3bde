// AudioClip: a short mono sound, made from a recipe in assets/sounds/<name>.json.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/field_codec.h"

namespace tc {

class AudioClip {
 public:
  AudioClip() = default;
  AudioClip(std::string name, int sampleRate, std::vector<float> samples)
      : _name(std::move(name)), _sampleRate(sampleRate), _samples(std::move(samples)) {}

  const std::string& Name() const { return _name; }
  int SampleRate() const { return _sampleRate; }
  // Mono samples from -1 to 1.
  const std::vector<float>& Samples() const { return _samples; }
  double Length() const { return _sampleRate > 0 ? static_cast<double>(_samples.size()) / _sampleRate : 0; }

 private:
  std::string _name;
  int _sampleRate = 22050;
  std::vector<float> _samples;
};

// What sources and game fields hold: a clip of the library, shared and never changed.
using SharedAudioClip = std::shared_ptr<const AudioClip>;

// A clip field names a sound of assets/sounds/; null is none.
template <>
struct FieldCodec<SharedAudioClip> {
  static const char* Name() { return "audio clip"; }
  static void Read(const nlohmann::json& value, SharedAudioClip& out, LoadContext& context);
  static nlohmann::json Write(const SharedAudioClip& value);
};

}  // namespace tc
