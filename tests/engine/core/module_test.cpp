// Modules: one created from inside another module's hook joins the frame without upsetting it.
#include <gtest/gtest.h>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

class LateModule : public EngineModule {
 public:
  explicit LateModule(Engine&) {}
  void OnPhysicsStep(float) override { ++steps; }
  int steps = 0;
};

// Asks for a module the first time it steps, as a contact handler asking for a service does.
class AskingModule : public EngineModule {
 public:
  explicit AskingModule(Engine& engine) : _engine(engine) {}
  void OnPhysicsStep(float) override {
    ++steps;
    _engine.Module<LateModule>();
  }
  int steps = 0;

 private:
  Engine& _engine;
};

// The new module steps in the very step that created it, after the one that asked.
TEST(Modules, AModuleCreatedInsideAHookJoinsInThatStep) {
  HeadlessRunner runner;
  auto& asking = runner.GetEngine().Module<AskingModule>();
  runner.Step(10);
  ASSERT_NE(runner.GetEngine().FindModule<LateModule>(), nullptr);
  EXPECT_GT(asking.steps, 0);
  EXPECT_EQ(runner.GetEngine().FindModule<LateModule>()->steps, asking.steps);
}

}  // namespace
}  // namespace tc
