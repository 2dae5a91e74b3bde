// Fuzz target: a materials file, read the way the material library reads it on first use.
#include "engine/render/material_library.h"
#include "engine/scene/load_error.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tc::RunnerOptions options;
  options.assetsFolder = tc::fuzz::AssetsHolding(data, size, "materials.json");
  options.logToStderr = false;
  tc::HeadlessRunner runner(options);
  try {
    runner.GetEngine().Module<tc::MaterialLibrary>().Find("Sand");
  } catch (const tc::LoadError&) {
    // A refused file with its message is the right outcome.
  }
  return 0;
}
