// Fuzz target: a terrain-probe cuts file, read as the tool reads it and, when small enough to stay
// quick, run.
#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "fuzz/fuzz_input.h"
#include "tools/terrain-probe/probe.h"

namespace {

// Large grids are valid but slow; the limits themselves are tested in the probe's own tests.
constexpr int kMostCellsRun = 400;
constexpr std::size_t kMostCutsRun = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::path file = tc::fuzz::ScratchFolder() / "cuts.json";
  tc::fuzz::WriteFile(file, tc::fuzz::Text(data, size));
  tc::ProbeInput input;
  try {
    input = tc::ReadProbeInput(tc::AssetLibrary::ReadJsonFile(file));
  } catch (const tc::LoadError&) {
    return 0;
  } catch (const tc::ProbeInputError&) {
    return 0;
  }
  if (input.grid.columns * input.grid.rows > kMostCellsRun || input.cuts.size() > kMostCutsRun) return 0;
  tc::RunProbe(input);
  return 0;
}
