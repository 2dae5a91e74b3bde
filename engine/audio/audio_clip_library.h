// AudioClipLibrary: the sounds of assets/sounds/, each synthesised from its recipe on first use.
// Synthesis takes milliseconds a sound, so what a recipe makes is kept for the whole process,
// keyed by the recipe's content: every later engine (a level test, a benchmark) and every changed
// recipe file find the right clip, and a level start never synthesises a sound twice.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine_module.h"

namespace tc {

class Engine;

// A recipe is a few layers mixed together, each a tone or a noise with a pitch sweep and an
// envelope:
//   {"duration": 0.2, "sampleRate": 22050, "seed": 7,
//    "layers": [{"wave": "noise", "start": 0, "length": 0.2, "frequency": [3000, 600],
//                "volume": 0.8, "attack": 0.002, "decay": 0.05}]}
// Waves: sine, square, triangle, saw, noise (noise is low-passed at the frequency). The frequency
// sweeps exponentially from the first value to the second over the layer; "decay" is the time in
// which the level falls to about a third after the attack (0 holds it).
class AudioClipLibrary : public EngineModule {
 public:
  explicit AudioClipLibrary(Engine& engine) : _engine(engine) {}

  // Null when there is no such sound; a damaged recipe throws a LoadError naming the file.
  SharedAudioClip Find(std::string_view name);
  // Adds or replaces a clip, for scenes and tests built in code.
  SharedAudioClip Add(AudioClip clip);

  // The synthesis on its own, so a recipe can be checked without an engine.
  static AudioClip Synthesize(const nlohmann::json& recipe, const std::string& name, const std::string& file);
  // The clip of the recipe text `recipeText` under `name`, parsed and synthesised the first time
  // the process meets the pair: a later engine pays for reading the file only.
  static SharedAudioClip SynthesizeOnce(const std::string& recipeText, const std::string& name,
                                        const std::string& file);

 private:
  Engine& _engine;
  std::map<std::string, SharedAudioClip, std::less<>> _clips;
};

}  // namespace tc
