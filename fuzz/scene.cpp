// Fuzz target: a scene file, loaded against the real prefabs the way validate-scene loads it.
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::fuzz::CheckSceneFile(data, size, "Fuzzed.json");
  return 0;
}
