// Fuzz target: a prefab file, placed beside the real prefabs and instanced twice by a scene.
#include "fuzz/fuzz_input.h"

namespace {

// An assets folder whose prefabs are the real ones plus the fuzzed one.
std::filesystem::path PrepareAssets() {
  std::filesystem::path assets = tc::fuzz::ScratchFolder() / "assets";
  std::filesystem::create_directories(assets / "prefabs");
  std::filesystem::create_directories(assets / "scenes");
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TC_SOURCE_ASSETS) / "prefabs"))
    std::filesystem::create_symlink(entry.path(), assets / "prefabs" / entry.path().filename());
  tc::fuzz::WriteFile(assets / "scenes" / "Host.json",
                      R"({"objects": [{"prefab": "fuzzed"}, {"prefab": "fuzzed", "name": "Second",
                          "children": [{"prefab": "fuzzed"}]}]})");
  return assets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path assets = PrepareAssets();
  tc::fuzz::WriteFile(assets / "prefabs" / "fuzzed.json", tc::fuzz::Text(data, size));
  tc::fuzz::LoadAsTheGameDoes(assets / "scenes" / "Host.json", assets);
  return 0;
}
