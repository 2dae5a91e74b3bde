// Fuzz target: a store file as the game finds it on start. Whatever it holds, the store must come
// up, take a new value and give it back after a relaunch.
#include <cstdlib>

#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::filesystem::path folder = tc::fuzz::ScratchFolder() / "data";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::path file = folder / "store.json";
  tc::fuzz::WriteFile(file, tc::fuzz::Text(data, size));
  tc::Logger log;
  {
    tc::KeyValueStore store(file, log);
    store.SetInt("Level", 7);
  }
  tc::KeyValueStore relaunched(file, log);
  if (relaunched.GetInt("Level") != 7) std::abort();
  // A sound file keeps every other value it held.
  std::optional<nlohmann::json> document = tc::fuzz::Json(data, size);
  if (!document || !document->is_object() || !std::filesystem::exists(file)) return 0;
  for (const auto& [key, value] : document->items()) {
    if (key == "Level") continue;
    if (!value.is_number_integer() || std::filesystem::exists(folder / "store.json.damaged")) return 0;
    if (!relaunched.HasKey(key) || relaunched.GetInt(key) != value.get<std::int64_t>()) std::abort();
  }
  return 0;
}
