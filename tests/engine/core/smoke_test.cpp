// A first end-to-end pass through the runtime: a scene with references, the frame and routines.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/runner/headless_runner.h"
#include "engine/scene/reflection.h"

namespace tc {
namespace {

// A small scene is written as JSON to a temporary folder, loaded by name and stepped, which takes
// in field loading, references between objects and a routine in one pass. Spinner publishes its
// fields through Reflect and is registered, so the scene can name it as a component type and set
// its values.
class Spinner : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Spinner>& t) {
    t.Field("_speed", &Spinner::_speed).Field("_partner", &Spinner::_partner).Field("_names", &Spinner::_names);
    t.Method("Boost", &Spinner::Boost);
  }
  void Boost() { _speed *= 2; }
  void Start() override { StartRoutine(Count()); }
  Routine Count() {
    for (;;) {
      ++ticks;
      co_await Wait{0.5};
    }
  }
  float _speed = 1;
  Ref<Spinner> _partner;
  std::vector<std::string> _names;
  int ticks = 0;
};
TC_REGISTER_COMPONENT(Spinner);

TEST(Smoke, SceneLoadsResolvesAndRuns) {
  auto folder = std::filesystem::temp_directory_path() / "tc_smoke_assets";
  std::filesystem::create_directories(folder / "scenes");
  std::ofstream(folder / "scenes" / "A.json") << R"({"objects": [
    {"name": "One", "components": [{"type": "Spinner", "_speed": 3, "_partner": "/Two", "_names": ["a", "b"]}]},
    {"name": "Two", "position": [1, 2, 3], "components": [{"type": "Spinner", "_partner": "/One"}]}
  ]})";
  RunnerOptions options;
  options.assetsFolder = folder;
  HeadlessRunner runner(options);
  std::string error;
  ASSERT_TRUE(runner.LoadScene("A", &error)) << error;
  auto spinners = runner.GetEngine().FindAll<Spinner>();
  ASSERT_EQ(spinners.size(), 2u);
  EXPECT_EQ(spinners[0]->_speed, 3);
  // One names Two, which appears later in the file, and Two names One, so references can be
  // resolved only when both objects exist.
  EXPECT_EQ(spinners[0]->_partner.Get(), spinners[1]);
  EXPECT_EQ(spinners[1]->_partner.Get(), spinners[0]);
  EXPECT_EQ(spinners[0]->_names.size(), 2u);
  EXPECT_EQ(spinners[1]->GetNode().Position(), Vec3(1, 2, 3));
  runner.Step(61);
  // Each wait of 0.5 s takes 30 frames. The tick at the start and two more fit into 61 frames;
  // another would need about 90.
  EXPECT_EQ(spinners[0]->ticks, 3);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tc
