// Fuzz target: a level map, built into its scene and loaded the way `--scene FILE` loads it.
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::fuzz::LoadSceneFile(data, size, "Fuzzed.level");
  return 0;
}
