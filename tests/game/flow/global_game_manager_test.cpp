// The global manager: the stored level, the scene it names, money, the analytics start and the
// scenes it refuses.
#include "game/flow/global_game_manager.h"
#include <optional>

#include "engine/platform/key_value_store.h"
#include "flow_fixture.h"
#include "game/flow/game_controller.h"
#include "game/flow/run_start.h"

namespace tc {
namespace {

const nlohmann::json kFiveLevels = {"One", "Two", "Three", "Four", "Five"};

class GlobalGameManagerTest : public FlowFixture {
 protected:
  GlobalGameManagerTest() {
    for (const auto& name : kFiveLevels) {
      WriteScene(name.get<std::string>(), {{"objects", {{{"name", "In" + name.get<std::string>()}}}}});
    }
  }
};

TEST_F(GlobalGameManagerTest, FirstLaunchWritesLevelOneAndGoesStraightToTheFirstScene) {
  WriteBoot(kFiveLevels);
  ASSERT_TRUE(Load("Boot"));
  EXPECT_EQ(_store.GetInt("Level"), 1);
  ASSERT_TRUE(GlobalGameManager::Instance);
  EXPECT_EQ(GlobalGameManager::Instance->Level, 1);
  EXPECT_EQ(_analytics.initializeCount, 1);

  Step();
  EXPECT_EQ(GetEngine().ActiveSceneName(), "One");
  // It survives the load it asked for, and stays the one registered.
  ASSERT_TRUE(GlobalGameManager::Instance);
  EXPECT_EQ(&GlobalGameManager::Instance->GetGameObject(), GetEngine().Find("/GlobalGameManager"));
  Step(3);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "One");
  EXPECT_EQ(_analytics.initializeCount, 1);
}

TEST_F(GlobalGameManagerTest, StoredLevelPicksTheSceneAndTheNamesRepeat) {
  struct Case {
    int stored;
    const char* scene;
  };
  for (Case c : {Case{12, "Two"}, Case{1, "One"}, Case{5, "Five"}, Case{6, "One"}, Case{7, "Two"}}) {
    SCOPED_TRACE(c.stored);
    _store.SetInt("Level", c.stored);
    WriteBoot(kFiveLevels);
    Engine& engine = GetEngine();
    ASSERT_TRUE(Load("Boot"));
    EXPECT_EQ(GlobalGameManager::Instance->Level, c.stored);
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
    // Leave the run so the next case starts afresh.
    engine.Destroy(*engine.Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GlobalGameManagerTest, AfterAWinTheNextNameFollowsAndWrapsAfterTheLast) {
  _store.SetInt("Level", 4);
  WriteBoot(kFiveLevels);
  ASSERT_TRUE(Load("Boot"));
  GlobalGameManager& manager = *GlobalGameManager::Instance;
  EXPECT_EQ(manager.GetNextSceneName(), "Four");
  ++manager.Level;
  EXPECT_EQ(manager.GetNextSceneName(), "Five");
  ++manager.Level;
  EXPECT_EQ(manager.GetNextSceneName(), "One");
}

TEST_F(GlobalGameManagerTest, ARelaunchKeepsTheStoredMoneyAndADamagedSumStartsFromZero) {
  struct Case {
    std::optional<int> stored;
    int money;
  };
  // First launch first: the store holds no money yet.
  for (const Case& c : {Case{std::nullopt, 0}, Case{750, 750}, Case{-40, 0}}) {
    SCOPED_TRACE(c.stored.value_or(0));
    _store.SetInt("Level", 3);
    if (c.stored) _store.SetInt("Money", *c.stored);
    WriteBoot(kFiveLevels);
    ASSERT_TRUE(Load("Boot"));
    Step();
    EXPECT_EQ(GlobalGameManager::Instance->Money, c.money);
    EXPECT_EQ(GlobalGameManager::Instance->Level, 3);
    GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GlobalGameManagerTest, StoredLevelBelowOneIsPlayedAsLevelOneWithALogLine) {
  for (int stored : {0, -4}) {
    SCOPED_TRACE(stored);
    _store.SetInt("Level", stored);
    WriteBoot(kFiveLevels);
    Engine& engine = GetEngine();
    ASSERT_TRUE(Load("Boot"));
    EXPECT_EQ(GlobalGameManager::Instance->Level, 1);
    EXPECT_TRUE(_logLines->Contains("stored \"Level\" is " + std::to_string(stored) + ", below 1: playing level 1"));
    Step();
    EXPECT_EQ(engine.ActiveSceneName(), "One");
    engine.Destroy(*engine.Find("/GlobalGameManager"));
    Step();
  }
}

TEST_F(GlobalGameManagerTest, SceneWithoutLevelNamesIsRefusedAtLoad) {
  WriteScene("NoNames",
             {{"objects", {{{"name", "GlobalGameManager"}, {"components", {{{"type", "GlobalGameManager"}}}}}}}});
  WriteScene("EmptyNames",
             {{"objects",
               {{{"name", "GlobalGameManager"},
                 {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", nlohmann::json::array()}}}}}}}});
  ASSERT_TRUE(Load("One"));
  for (const char* scene : {"NoNames", "EmptyNames"}) {
    SCOPED_TRACE(scene);
    std::string error;
    EXPECT_FALSE(Load(scene, &error));
    EXPECT_NE(error.find(std::string(scene) + ".json: /GlobalGameManager: GlobalGameManager: _sceneNames is empty"),
              std::string::npos)
        << error;
    // Nothing of it ran: no manager, no analytics start, no stored level, the running scene kept.
    EXPECT_FALSE(GlobalGameManager::Instance);
    EXPECT_EQ(_analytics.initializeCount, 0);
    EXPECT_FALSE(_store.HasKey("Level"));
    EXPECT_EQ(GetEngine().ActiveSceneName(), "One");
  }
}

TEST_F(GlobalGameManagerTest, InstancesFollowTheirScenes) {
  WriteBoot({"WithController", "Plain"});
  WriteScene("WithController", {{"objects", {{{"name", "Referee"}, {"components", {{{"type", "GameController"}}}}}}}});
  WriteScene("Plain", {{"objects", {{{"name", "Nothing"}}}}});
  WriteScene(
      "SecondBoot",
      {{"objects",
        {{{"name", "SecondManager"}, {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", {"Plain"}}}}}}}}});
  ASSERT_TRUE(Load("Boot"));
  GlobalGameManager* first = GlobalGameManager::Instance.Get();
  Step();
  ASSERT_TRUE(GameController::Instance);
  EXPECT_EQ(&GameController::Instance->GetGameObject(), GetEngine().Find("/Referee"));

  // A controller left over from an unloaded scene reads as absent.
  GetEngine().LoadScene("Plain");
  Step();
  EXPECT_FALSE(GameController::Instance);

  // A second manager does its start-up again but leaves the first one registered.
  ASSERT_TRUE(Load("SecondBoot"));
  EXPECT_EQ(GlobalGameManager::Instance.Get(), first);
  EXPECT_EQ(_analytics.initializeCount, 2);
}

// A run opened at a named scene: the start-up scene's manager comes up first and plays that scene
// as its level of the cycle, so what follows it is the cycle's next level.
TEST_F(GlobalGameManagerTest, ARunStartedAtASceneGetsTheManagerAndGoesOnThroughTheCycle) {
  WriteScene("Elsewhere", {{"objects", {{{"name", "InElsewhere"}}}}});
  struct Case {
    int stored;
    const char* scene;
    int level;
    const char* next;
  };
  // The level is the first one from the stored level that plays the scene; a scene outside the
  // cycle keeps the stored level.
  for (Case c : {Case{1, "Three", 3, "Four"}, Case{4, "Two", 7, "Three"}, Case{3, "Three", 3, "Four"},
                 Case{5, "Five", 5, "One"}, Case{2, "Elsewhere", 2, "Three"}}) {
    SCOPED_TRACE(c.scene);
    _store.SetInt("Level", c.stored);
    WriteBoot(kFiveLevels);
    Engine& engine = GetEngine();
    std::string error;
    ASSERT_TRUE(StartRun(engine, c.scene, &error)) << error;
    ASSERT_TRUE(GlobalGameManager::Instance);
    EXPECT_EQ(GlobalGameManager::Instance->Level, c.level);
    // The manager's first frame keeps the scene asked for.
    Step(2);
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
    ++GlobalGameManager::Instance->Level;
    EXPECT_EQ(GlobalGameManager::Instance->GetNextSceneName(), c.next);
    // Nothing is stored until a result screen stores it.
    EXPECT_EQ(_store.GetInt("Level"), c.stored);
    engine.Destroy(*engine.Find("/GlobalGameManager"));
    Step();
  }
  EXPECT_EQ(_analytics.initializeCount, 5);
}

TEST_F(GlobalGameManagerTest, ARunStartedAtTheStartUpSceneOrWithoutOneLoadsAsBefore) {
  WriteBoot(kFiveLevels);
  std::string error;
  ASSERT_TRUE(StartRun(GetEngine(), "Boot", &error)) << error;
  Step();
  EXPECT_EQ(GetEngine().ActiveSceneName(), "One");
  GetEngine().Destroy(*GetEngine().Find("/GlobalGameManager"));
  Step();

  // A broken start-up scene costs the manager, not the scene asked for.
  WriteScene("Boot", {{"objects", "not a list"}});
  ASSERT_TRUE(StartRun(GetEngine(), "Two", &error)) << error;
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Two");
  EXPECT_FALSE(GlobalGameManager::Instance);
  EXPECT_TRUE(_logLines->Contains("'Two' runs without the global manager"));

  // A scene that does not load says so.
  EXPECT_FALSE(StartRun(GetEngine(), "Missing", &error));
  EXPECT_NE(error.find("Missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace tc
