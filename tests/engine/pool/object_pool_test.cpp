// The object pool: instances built on demand, released ones handed out again, and none kept
// from a scene that is gone.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/log.h"
#include "engine/pool/object_pool.h"
#include "engine/runner/headless_runner.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Gives each test a headless engine over a small assets folder holding one prefab, "piece", and
// one empty scene. The constructor writes the files before it builds the runner, then attaches a
// memory sink so that tests can read what was logged.
class ObjectPoolTest : public testing::Test {
 protected:
  ObjectPoolTest() {
    std::filesystem::create_directories(_assets / "prefabs");
    std::filesystem::create_directories(_assets / "scenes");
    std::ofstream(_assets / "prefabs/piece.json") << R"({"name": "Piece", "tag": "TerrainHelpPart"})";
    std::ofstream(_assets / "scenes/Empty.json") << R"({"objects": []})";
    RunnerOptions options;
    options.assetsFolder = _assets.Path();
    _runner = std::make_unique<HeadlessRunner>(options);
    _runner->GetPlatform().Log().AddSink(_log);
  }
  Engine& GetEngine() { return _runner->GetEngine(); }
  ObjectPool& Pool() { return GetEngine().Module<ObjectPool>(); }

  // Declared before the runner and so destroyed after it: the folder outlasts the engine that was
  // given it.
  TempFolder _assets;
  std::shared_ptr<MemoryLogSink> _log = std::make_shared<MemoryLogSink>();
  std::unique_ptr<HeadlessRunner> _runner;
};

TEST_F(ObjectPoolTest, BuildsOnDemandAndHandsReleasedInstancesOutAgain) {
  GameObject& parent = GetEngine().CreateObject("Grid");
  GameObject* first = Pool().Get("piece", &parent.GetNode());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(first->GetNode().Parent(), &parent.GetNode());
  EXPECT_EQ(first->Tag(), "TerrainHelpPart");
  EXPECT_TRUE(Pool().Release(*first));
  // Release switches the instance off but does not destroy it, which is why the pointer can still
  // be used here.
  EXPECT_FALSE(first->ActiveSelf());
  EXPECT_EQ(Pool().Available("piece"), 1u);
  // Releasing twice keeps one entry.
  EXPECT_TRUE(Pool().Release(*first));
  EXPECT_EQ(Pool().Available("piece"), 1u);
  GameObject& other = GetEngine().CreateObject("Other");
  GameObject* again = Pool().Get("piece", &other.GetNode());
  // The same object comes back, switched on and moved under the new parent, although it was
  // released while under "Grid".
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->ActiveSelf());
  EXPECT_EQ(again->GetNode().Parent(), &other.GetNode());
  EXPECT_EQ(Pool().Available("piece"), 0u);
  // The single pooled instance is in use again, so this call has to build a second one.
  EXPECT_NE(Pool().Get("piece"), first);
}

TEST_F(ObjectPoolTest, LeavesObjectsItDidNotMakeAlone) {
  GameObject& stranger = GetEngine().CreateObject("Stranger");
  // False tells the caller that the pool did not take the object, which also stays switched on.
  EXPECT_FALSE(Pool().Release(stranger));
  EXPECT_TRUE(stranger.ActiveSelf());
}

TEST_F(ObjectPoolTest, PrewarmedInstancesWaitSwitchedOff) {
  Pool().Prewarm("piece", 3);
  EXPECT_EQ(Pool().Available("piece"), 3u);
  GameObject* piece = Pool().Get("piece");
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->ActiveSelf());
  // Served from the three waiting instances, leaving two; a newly built one would have left three.
  EXPECT_EQ(Pool().Available("piece"), 2u);
}

TEST_F(ObjectPoolTest, ForgetsInstancesOfAnUnloadedScene) {
  Pool().Prewarm("piece", 2);
  // Loading a scene unloads the one the two waiting instances belonged to. If the pool kept them,
  // the next Get would hand out a dead object.
  ASSERT_TRUE(_runner->LoadScene("Empty"));
  EXPECT_EQ(Pool().Available("piece"), 0u);
  GameObject* fresh = Pool().Get("piece");
  ASSERT_NE(fresh, nullptr);
  // Building still works after the change of scene, so the pool forgets its instances but not how
  // to make them.
  EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(ObjectPoolTest, AnUnknownPrefabGivesNullAndALogLine) {
  EXPECT_EQ(Pool().Get("missing"), nullptr);
  EXPECT_TRUE(_log->Contains("missing"));
}

}  // namespace
}  // namespace tc
