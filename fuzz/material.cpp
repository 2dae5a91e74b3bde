// Fuzz target: a materials file, parsed the way the material library reads it.
#include "engine/render/material_library.h"
#include "engine/scene/load_error.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<nlohmann::json> document = tc::fuzz::Json(data, size);
  if (!document) return 0;
  try {
    tc::MaterialLibrary::Parse(*document, "materials.json");
  } catch (const tc::LoadError&) {
    // A refused file with its message is the right outcome.
  }
  return 0;
}
