// terrain-probe CUTS.json: runs circle cuts through the terrain grid's own clip operation,
// without a scene, and prints every block's polygons, face area and wall chains as JSON.
#include <iostream>
#include <string>

#include "engine/scene/asset_library.h"
#include "engine/scene/load_error.h"
#include "tools/terrain-probe/probe.h"

namespace tc {
namespace {

int Run(const std::string& file) {
  ProbeInput input;
  try {
    input = ReadProbeInput(AssetLibrary::ReadJsonFile(file));
  } catch (const LoadError& error) {
    std::cerr << "terrain-probe: " << error.what() << "\n";
    return 1;
  } catch (const ProbeInputError& error) {
    std::cerr << "terrain-probe: " << file << ": " << error.what() << "\n";
    return 1;
  }
  std::cout << RunProbe(input).dump() << "\n";
  return 0;
}

}  // namespace
}  // namespace tc
int main(int argc, char** argv) {
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::cerr << "usage: terrain-probe CUTS.json\n";
    return argc == 2 ? 0 : 2;
  }
  return tc::Run(argv[1]);
}
