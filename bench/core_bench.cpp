// The runtime core's own costs: an idle frame, stepping routines, and loading a large scene.
// Each runs beside a baseline (no behaviours, no routines) so its figures read as a ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/runner/headless_runner.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/reflection.h"

namespace tc {
namespace {

// Overrides Update and does nothing: the frame must still call it.
class Idle : public Behaviour {
 public:
  void Update() override { benchmark::DoNotOptimize(this); }
};

class Stepper : public Behaviour {
 public:
  Routine Spin() {
    for (;;) {
      ++steps;
      co_await NextFrame{};
    }
  }
  int steps = 0;
};

// What a level's many small objects carry: a few plain fields and a reference.
class BenchCell : public Behaviour {
 public:
  static void Reflect(TypeBuilder<BenchCell>& t) {
    t.Field("_value", &BenchCell::_value).Field("_label", &BenchCell::_label).Field("_link", &BenchCell::_link);
  }
  float _value = 0;
  std::string _label;
  Ref<GameObject> _link;
};
TC_REGISTER_COMPONENT(BenchCell);

void BM_FrameEmpty(benchmark::State& state) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("Idle").AddComponent<Idle>();
  runner.Step();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameEmpty)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RoutineStep(benchmark::State& state) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  Stepper& stepper = engine.CreateObject("Stepper").AddComponent<Stepper>();
  for (int i = 0; i < state.range(0); ++i) stepper.StartRoutine(stepper.Spin());
  runner.Step();
  for (auto _ : state) engine.Frame(1.0f / 60.0f);
  if (state.range(0) > 0 && stepper.steps < state.iterations()) state.SkipWithError("routines did not step");
}
BENCHMARK(BM_RoutineStep)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 3000 objects: 100 rows of 29 cells under a row object, each cell with a placement and a component
// whose reference names its row.
nlohmann::json LargeScene() {
  nlohmann::json objects = nlohmann::json::array();
  for (int row = 0; row < 100; ++row) {
    nlohmann::json cells = nlohmann::json::array();
    std::string rowName = "Row" + std::to_string(row);
    for (int cell = 0; cell < 29; ++cell) {
      cells.push_back({{"name", "Cell" + std::to_string(cell)},
                       {"tag", "Cell"},
                       {"position", {cell, 0, row}},
                       {"rotation", {0, cell * 10, 0}},
                       {"components",
                        {{{"type", "BenchCell"}, {"_value", cell * 0.5}, {"_label", "c"}, {"_link", "/" + rowName}}}}});
    }
    objects.push_back({{"name", rowName}, {"position", {0, 0, row}}, {"children", cells}});
  }
  return {{"name", "Large"}, {"objects", objects}};
}

void BM_SceneLoad(benchmark::State& state) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tc-core-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "Large.json") << LargeScene().dump(1);
  std::ofstream(folder / "scenes" / "Empty.json") << R"({"objects": []})";
  RunnerOptions options;
  options.assetsFolder = folder;
  HeadlessRunner runner(options);
  std::string error;
  for (auto _ : state) {
    // Unloading the previous copy is not part of the load.
    state.PauseTiming();
    runner.LoadScene("Empty", &error);
    state.ResumeTiming();
    if (!runner.LoadScene("Large", &error)) state.SkipWithError(error.c_str());
  }
  state.counters["objects"] = static_cast<double>(runner.GetEngine().FindAll<BenchCell>().size() + 100);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

// The baseline for a load: reading and parsing the same file, building nothing.
void BM_SceneParse(benchmark::State& state) {
  std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tc-core-bench-parse-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file) << LargeScene().dump(1);
  for (auto _ : state) benchmark::DoNotOptimize(AssetLibrary::ReadJsonFile(file));
  std::filesystem::remove(file);
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tc
