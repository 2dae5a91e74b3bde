/*
 * Turns JSON sound recipes into clips and hands them out by name. Find tries the library's own
 * map, then reads the recipe file and passes its text to SynthesizeOnce, which shares finished
 * clips across the process. Synthesize checks the recipe, starts from a silent buffer and has
 * MixLayer add each layer to it, clamping only once all are in. A recipe that fails a check raises
 * a LoadError whose text begins with the file, and for a layer also its index.
 */
#include "engine/audio/audio_clip_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/load_error.h"

namespace tc {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Longer recipes are mistakes, not sound effects; this also bounds what a damaged file can ask for.
constexpr double kMaxDuration = 10;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Layer {
  Wave wave = Wave::Sine;
  double start = 0;
  double length = 0;
  double fromFrequency = 440;
  double toFrequency = 440;
  double volume = 1;
  double attack = 0.005;
  double decay = 0;
};

// The recipe's own noise: the same numbers for the same seed on every machine.
class NoiseSource {
 public:
  // Unsigned arithmetic wraps at 64 bits by definition, which keeps the sequence the same
  // everywhere.
  explicit NoiseSource(std::uint64_t seed) : _state(seed * 2862933555777941757ULL + 3037000493ULL) {}
  double Next() {
    _state = _state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The top 53 bits fit a double exactly; dividing by 2^53 gives 0 up to but not including 1,
    // which is then stretched to -1 up to 1.
    return static_cast<double>(_state >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
  }

 private:
  std::uint64_t _state;
};

// A missing key returns the fallback without a range check, so callers must pass one that is
// already valid.
double Number(const nlohmann::json& object, const char* key, double fallback, double low, double high,
              const std::string& where) {
  if (!object.contains(key)) return fallback;
  const nlohmann::json& value = object[key];
  if (!value.is_number()) throw LoadError(where + ": \"" + key + "\" must be a number");
  double number = value.get<double>();
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(number >= low && number <= high)) {
    throw LoadError(where + ": \"" + key + "\" must lie between " + std::to_string(low) + " and " +
                    std::to_string(high));
  }
  return number;
}

Wave ReadWave(const nlohmann::json& layer, const std::string& where) {
  static const std::pair<const char*, Wave> names[] = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
  if (!layer.contains("wave")) return Wave::Sine;
  if (layer["wave"].is_string()) {
    std::string name = layer["wave"].get<std::string>();
    for (const auto& [text, wave] : names) {
      if (name == text) return wave;
    }
  }
  throw LoadError(where + ": \"wave\" is one of sine, square, triangle, saw, noise");
}

Layer ReadLayer(const nlohmann::json& value, double duration, const std::string& where) {
  if (!value.is_object()) throw LoadError(where + ": a layer is an object");
  for (const auto& [key, ignored] : value.items()) {
    static const char* known[] = {"wave", "start", "length", "frequency", "volume", "attack", "decay"};
    // Refusing unknown keys makes a misspelt one an error instead of a silent default.
    if (std::none_of(std::begin(known), std::end(known), [&name = key](const char* k) { return name == k; })) {
      throw LoadError(where + ": unknown key '" + key + "'");
    }
  }
  Layer layer;
  layer.wave = ReadWave(value, where);
  // Start has to be read before length, whose default and upper limit are the time left: with a
  // duration of 0.5 and a start of 0.2, length defaults to 0.3.
  layer.start = Number(value, "start", 0, 0, duration, where);
  // A hair of slack, so decimal times that add up to the duration on paper pass in binary too.
  layer.length = Number(value, "length", duration - layer.start, 0, duration - layer.start + 1e-9, where);
  layer.volume = Number(value, "volume", 1, 0, 4, where);
  layer.attack = Number(value, "attack", 0.005, 0, kMaxDuration, where);
  layer.decay = Number(value, "decay", 0, 0, kMaxDuration, where);
  if (value.contains("frequency")) {
    const nlohmann::json& frequency = value["frequency"];
    bool pair = frequency.is_array() && frequency.size() == 2 && frequency[0].is_number() && frequency[1].is_number();
    if (!frequency.is_number() && !pair) throw LoadError(where + ": \"frequency\" is a number or [from, to]");
    layer.fromFrequency = pair ? frequency[0].get<double>() : frequency.get<double>();
    layer.toFrequency = pair ? frequency[1].get<double>() : layer.fromFrequency;
    if (!(layer.fromFrequency >= 1 && layer.fromFrequency <= 20000 && layer.toFrequency >= 1 &&
          layer.toFrequency <= 20000)) {
      throw LoadError(where + ": \"frequency\" lies between 1 and 20000 Hz");
    }
  }
  return layer;
}

// Phase counts cycles, not radians, and only its fraction matters. The triangle runs from 1 at
// cycle 0 down to -1 at 0.5 and back up. Noise has no phase and is made in MixLayer.
double Oscillator(Wave wave, double phase) {
  double cycle = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * cycle);
    case Wave::Square:
      return cycle < 0.5 ? 1 : -1;
    case Wave::Triangle:
      return 4 * std::abs(cycle - 0.5) - 1;
    case Wave::Saw:
      return 2 * cycle - 1;
    case Wave::Noise:
      break;
  }
  return 0;
}

void MixLayer(const Layer& layer, int sampleRate, std::uint64_t seed, std::vector<float>& samples) {
  NoiseSource noise(seed);
  const size_t first = static_cast<size_t>(layer.start * sampleRate);
  const size_t count = static_cast<size_t>(layer.length * sampleRate);
  // A short fade at the end, so a layer cut off in the middle of its decay does not click.
  const double fade = std::min(0.005, layer.length / 2);
  double phase = 0;
  double filtered = 0;
  // The second bound is needed because the slack allowed on length can carry a layer just past the
  // buffer's end.
  for (size_t i = 0; i < count && first + i < samples.size(); ++i) {
    double t = static_cast<double>(i) / sampleRate;
    double progress = layer.length > 0 ? t / layer.length : 0;
    // Equal times give equal pitch ratios: a sweep from 3000 to 600 Hz passes about 1342 Hz
    // halfway, not 1800. ReadLayer keeps both ends at 1 Hz or more, so the division is sound.
    double frequency = layer.fromFrequency * std::pow(layer.toFrequency / layer.fromFrequency, progress);
    // Summing the steps keeps the wave continuous while the frequency changes; multiplying the
    // current frequency by t would bend the pitch of a sweep.
    phase += frequency / sampleRate;
    double value = 0;
    if (layer.wave == Wave::Noise) {
      // A one-pole low-pass at the frequency colours the noise from hiss to rumble.
      double alpha = 1 - std::exp(-kTwoPi * frequency / sampleRate);
      filtered += alpha * (noise.Next() - filtered);
      value = filtered;
    } else {
      value = Oscillator(layer.wave, phase);
    }
    // The attack rises in a straight line from 0, so with an attack of 0.005 the first sample is
    // silent and 0.0025 s in the level is half.
    double envelope = layer.attack > 0 ? std::min(1.0, t / layer.attack) : 1;
    // Decay counts from the end of the attack, where the exponential is 1, so the two join without
    // a jump.
    if (layer.decay > 0 && t > layer.attack) envelope *= std::exp(-(t - layer.attack) / layer.decay);
    double left = layer.length - t;
    // Half the length caps the fade, so a layer of 0.004 s fades over its last 0.002 s only.
    if (fade > 0 && left < fade) envelope *= left / fade;
    samples[first + i] += static_cast<float>(value * envelope * layer.volume);
  }
}

}  // namespace

AudioClip AudioClipLibrary::Synthesize(const nlohmann::json& recipe, const std::string& name, const std::string& file) {
  if (!recipe.is_object()) throw LoadError(file + ": a sound recipe is an object");
  for (const auto& [key, ignored] : recipe.items()) {
    if (key != "duration" && key != "sampleRate" && key != "seed" && key != "layers") {
      throw LoadError(file + ": unknown key '" + key + "'");
    }
  }
  if (!recipe.contains("duration")) throw LoadError(file + ": \"duration\" is missing");
  // The fallback of 0 is never used, since a missing duration was refused just above.
  double duration = Number(recipe, "duration", 0, 0.001, kMaxDuration, file);
  int sampleRate = static_cast<int>(Number(recipe, "sampleRate", 22050, 8000, 48000, file));
  auto seed = static_cast<std::uint64_t>(Number(recipe, "seed", 1, 0, 1e15, file));
  if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty()) {
    throw LoadError(file + ": \"layers\" is a list of at least one layer");
  }
  // A duration of 0.2 at 22050 Hz makes 4410 samples.
  std::vector<float> samples(static_cast<size_t>(duration * sampleRate), 0.0f);
  std::uint64_t layerSeed = seed;
  int index = 0;
  for (const nlohmann::json& value : recipe["layers"]) {
    Layer layer = ReadLayer(value, duration, file + ": layer " + std::to_string(index++));
    // Every layer, tone or noise, takes the next seed, so two noise layers differ; reordering the
    // layers therefore changes how noise sounds.
    MixLayer(layer, sampleRate, layerSeed++, samples);
  }
  // Layers may add up past full scale; keep the clip inside it.
  for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
  return AudioClip(name, sampleRate, std::move(samples));
}

SharedAudioClip AudioClipLibrary::Find(std::string_view name) {
  // A name already in the map is answered without looking at the file, so an edited recipe is not
  // picked up by a library that has loaded it.
  if (auto found = _clips.find(name); found != _clips.end()) return found->second;
  // Is it a plain name? A path would reach outside the sounds folder.
  if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.front() == '.') return nullptr;
  std::filesystem::path file = _engine.Assets().Root() / "sounds" / (std::string(name) + ".json");
  std::error_code ignored;
  // An error while checking counts as a missing file. The null is not stored, so a file added
  // later is found by the next call.
  if (!std::filesystem::exists(file, ignored)) return nullptr;
  SharedAudioClip clip = SynthesizeOnce(AssetLibrary::ReadJsonText(file), std::string(name), file.string());
  _clips.emplace(std::string(name), clip);
  return clip;
}

SharedAudioClip AudioClipLibrary::SynthesizeOnce(const std::string& recipeText, const std::string& name,
                                                 const std::string& file) {
  // The recipe's text with the clip's name in front: parsing and re-serialising the recipe to
  // key it cost more than a whole level's objects.
  std::string key = name + '\n' + recipeText;
  static std::mutex guard;
  static std::unordered_map<std::string, SharedAudioClip> made;
  {
    std::lock_guard lock(guard);
    if (auto found = made.find(key); found != made.end()) return found->second;
  }
  // A damaged recipe throws here and leaves nothing behind, so a mended one is tried afresh.
  auto clip = std::make_shared<const AudioClip>(Synthesize(ParseJsonText(recipeText, file), name, file));
  // The lock is not held during synthesis, so two threads may make the same clip at once. Emplace
  // keeps the first one stored and both callers get that one.
  std::lock_guard lock(guard);
  return made.emplace(std::move(key), std::move(clip)).first->second;
}

SharedAudioClip AudioClipLibrary::Add(AudioClip clip) {
  auto shared = std::make_shared<const AudioClip>(std::move(clip));
  // The name is read from the shared clip because the argument has been moved from. Holders of a
  // replaced clip keep the old one alive.
  _clips[shared->Name()] = shared;
  return shared;
}

}  // namespace tc
