// Fuzz target: a scene file, loaded against the real prefabs the way validate-scene loads it.
#include "engine/scene/scene_validator.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::path file = tc::fuzz::ScratchFolder() / "Fuzzed.json";
  tc::fuzz::WriteFile(file, tc::fuzz::Text(data, size));
  tc::ValidateSceneFile(file, TC_SOURCE_ASSETS);
  return 0;
}
