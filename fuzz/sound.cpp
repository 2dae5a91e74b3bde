// Fuzz target: a sound recipe file, read and synthesised the way the clip library does on first use.
#include "engine/audio/audio_clip_library.h"
#include "engine/scene/load_error.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::RunnerOptions options;
  options.assetsFolder = tc::fuzz::AssetsHolding(data, size, "sounds/Fuzzed.json");
  options.logToStderr = false;
  tc::HeadlessRunner runner(options);
  try {
    runner.GetEngine().Module<tc::AudioClipLibrary>().Find("Fuzzed");
  } catch (const tc::LoadError&) {
    // A refused recipe with its message is the right outcome.
  }
  return 0;
}
