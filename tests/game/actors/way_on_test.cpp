// The player shut in: once no key is left that the player could reach — every key gone, or held
// by rivals with no way to where the player can go — the rival director ends the level as lost at
// once, and while a rival holding a key can still be met, the race goes on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/enemy.h"
#include "game/flow/game_controller.h"
#include "game/world/key_door.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/maps/example_maps.h"

namespace tc {
namespace {

// Two rooms: the player and a rival share the first and its one key.
constexpr const char* kRivalAlongside =
    "rivals: 1\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "###D###\n"
    "#.K.R.#\n"
    "#__P__#\n"
    "#######\n";

class WayOnTest : public testing::Test {
 protected:
  // Plays `map` with the rivals standing, so only the test moves keys.
  void Play(const char* map) {
    std::filesystem::path file = _folder / "Rooms.level";
    std::ofstream(file) << map;
    std::string error;
    ASSERT_TRUE(_runner.LoadScene(file.string(), &error)) << error;
    _runner.Step(10);
    GameController::Instance->EnemiesIsMoving = false;
    GameController::Instance->StartControl();
  }
  GameObject& Object(const std::string& path) { return *_runner.GetEngine().Find(path); }
  Collider& ColliderAt(const std::string& path) { return *Object(path).GetComponent<Collider>(); }
  Enemy& TheRival() { return *Object("/Rival1").GetComponent<Enemy>(); }
  // Somebody far away carried the key off: it is no longer to be had.
  void CarryOff(const std::string& key) { Object(key).GetComponent<Key>()->KeyWasCollected(); }
  void StepSeconds(float seconds) { _runner.Step(static_cast<int>(seconds * 60)); }
  bool Decided() { return GameController::Instance->IsDecided(); }
  const std::string& EndReason() { return GameController::Instance->EndReason(); }

  TempFolder _folder;
  HeadlessRunner _runner;
};

TEST_F(WayOnTest, WhileAKeyIsToBeHadTheRaceGoesOn) {
  Play(kRivalBeyondTheDoorMap);
  // The key beyond the door is gone, but the player's own room still has one.
  CarryOff("/Key1");
  StepSeconds(5);
  EXPECT_FALSE(Decided());
}

TEST_F(WayOnTest, WithNoKeyLeftThePlayerIsShutInAtOnce) {
  Play(kRivalBeyondTheDoorMap);
  CarryOff("/Key1");
  CarryOff("/Key2");
  _runner.Step(2);
  ASSERT_TRUE(Decided());
  EXPECT_EQ(EndReason(), "shut in without a key");
}

TEST_F(WayOnTest, KeysOnlyARivalBehindAClosedDoorCanReachAreNoWayOn) {
  Play(kRivalBeyondTheDoorMap);
  // The rival can still take the key of its room, but never bring it through the door it is
  // shut behind.
  CarryOff("/Key2");
  _runner.Step(2);
  ASSERT_TRUE(Decided());
  EXPECT_EQ(EndReason(), "shut in without a key");
}

TEST_F(WayOnTest, ARivalHoldingTheKeyAlongsideKeepsTheRaceGoingUntilItShutsTheDoorBehindItself) {
  Play(kRivalAlongside);
  Enemy& rival = TheRival();
  rival.OnTriggerEnter(ColliderAt("/Key1/Collect"));
  ASSERT_TRUE(rival.CarriesKey());
  // The player may yet win the key in a fight.
  StepSeconds(3);
  EXPECT_FALSE(Decided());
  // The rival opens the door with it: the player may slip through behind it to the crown.
  Door& door = *Object("/Door1/Span").GetComponent<Door>();
  door.OnTriggerEnter(ColliderAt("/Rival1/Body"));
  ASSERT_TRUE(door.IsOpened());
  StepSeconds(1);
  EXPECT_FALSE(Decided());
  // It closes the door behind itself; once the leaf is up the player is shut in.
  rival.OnTriggerEnter(ColliderAt("/Door1/Span/CloseTrigger"));
  ASSERT_FALSE(door.IsOpened());
  StepSeconds(0.5);
  EXPECT_FALSE(Decided());
  StepSeconds(0.6);
  ASSERT_TRUE(Decided());
  EXPECT_EQ(EndReason(), "shut in without a key");
}

}  // namespace
}  // namespace tc
