// Fuzz target: a sound recipe, synthesised the way the clip library does on first use.
#include "engine/audio/audio_clip_library.h"
#include "engine/scene/load_error.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<nlohmann::json> recipe = tc::fuzz::Json(data, size);
  if (!recipe) return 0;
  try {
    tc::AudioClipLibrary::Synthesize(*recipe, "Fuzzed", "Fuzzed.json");
  } catch (const tc::LoadError&) {
    // A refused recipe with its message is the right outcome.
  }
  return 0;
}
