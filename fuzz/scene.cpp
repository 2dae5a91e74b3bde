// Fuzz target: a scene file, loaded against the real prefabs the way `--scene FILE` loads it.
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::fuzz::LoadSceneFile(data, size, "Fuzzed.json");
  return 0;
}
