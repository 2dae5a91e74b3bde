// Fuzz target: a terrain-probe cuts file, read and, when small enough to stay quick, run.
#include "fuzz/fuzz_input.h"
#include "tools/terrain-probe/probe.h"

namespace {

// Large grids are valid but slow; the limits themselves are tested in the probe's own tests.
constexpr int kMostCellsRun = 400;
constexpr std::size_t kMostCutsRun = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<nlohmann::json> document = tc::fuzz::Json(data, size);
  if (!document) return 0;
  tc::ProbeInput input;
  try {
    input = tc::ReadProbeInput(*document);
  } catch (const tc::ProbeInputError&) {
    return 0;
  }
  if (input.grid.columns * input.grid.rows > kMostCellsRun || input.cuts.size() > kMostCutsRun) return 0;
  tc::RunProbe(input);
  return 0;
}
