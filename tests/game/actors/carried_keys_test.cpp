// Keys in the characters' hands, on a level built from a map with the game's own prefabs: one key
// at a time, a key that falls where its carrier dies or where a full hand cannot take it, doors
// passed that someone else opened, and only the living fight.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/platform/game_trace.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"
#include "game/world/key_door.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Two rooms: the player between a strong rival and a weak one with room to its right, two keys,
// and the door up to the crown.
constexpr const char* kTwoRooms =
    "player: 2\n"
    "rivals: 3 1\n"
    "map:\n"
    "###########\n"
    "#___C_____#\n"
    "#.........#\n"
    "#####D#####\n"
    "#.K.....K.#\n"
    "#R__P_R___#\n"
    "###########\n";

class CarriedKeysTest : public testing::Test {
 protected:
  // Loads the map and starts play with the rivals standing, so only the test moves things.
  void SetUp() override {
    std::filesystem::path file = _folder / "TwoRooms.level";
    std::ofstream(file) << kTwoRooms;
    std::string error;
    ASSERT_TRUE(_runner.LoadScene(file.string(), &error)) << error;
    _runner.Step(10);
    GameController::Instance->EnemiesIsMoving = false;
    GameController::Instance->StartControl();
    // Found while they are still on their keys: carriers take them away from there.
    for (int n : {1, 2}) _keyModels.push_back(&Object("/Key" + std::to_string(n) + "/Model").GetNode());
  }

  Engine& GetEngine() { return _runner.GetEngine(); }
  GameObject& Object(const std::string& path) {
    GameObject* found = GetEngine().Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  template <class T>
  T& Get(const std::string& path) {
    return *Object(path).GetComponent<T>();
  }
  Collider& ColliderAt(const std::string& path) { return *Object(path).GetComponent<Collider>(); }
  Player& ThePlayer() { return *Player::Instance; }
  Enemy& Rival(int n) { return Get<Enemy>("/Rival" + std::to_string(n)); }
  Node& KeyModel(int n) { return *_keyModels[static_cast<size_t>(n - 1)]; }
  // A character's contact with the collect trigger of key `n`.
  void Touch(Player& player, int key) { player.OnTriggerEnter(ColliderAt("/Key" + std::to_string(key) + "/Collect")); }
  void Touch(Enemy& rival, int key) { rival.OnTriggerEnter(ColliderAt("/Key" + std::to_string(key) + "/Collect")); }
  void StepSeconds(float seconds) { _runner.Step(static_cast<int>(seconds * 60)); }
  Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

  // How many trace lines of `event` name `who`.
  int Traced(const std::string& event, const std::string& who) {
    int count = 0;
    for (const nlohmann::json& entry : _runner.GetPlatform().Trace().Entries()) {
      if (entry.value("event", "") == event && entry.value("who", "") == who) ++count;
    }
    return count;
  }

  TempFolder _folder;
  HeadlessRunner _runner;
  std::vector<Node*> _keyModels;
};

TEST_F(CarriedKeysTest, ARivalThatDiesCarryingAKeyDropsItWhereItDiesForAnyoneToTake) {
  Enemy& rival = Rival(1);
  Touch(rival, 1);
  // Long enough for the key's own object to have gone, its model riding on the rival.
  StepSeconds(1.5);
  ASSERT_TRUE(rival.CarriesKey());
  Vec3 diedAt = rival.GetNode().Position();
  rival.GetDamage(TrapTypes::Frost, 99, diedAt);

  EXPECT_FALSE(rival.HasKey) << "the dead carry nothing";
  Key& key = Get<Key>("/Key1");
  EXPECT_TRUE(key.CanBeTaken());
  EXPECT_LT(glm::distance(Flat(key.GetNode().Position()), Flat(diedAt)), 1e-3f);
  EXPECT_EQ(KeyModel(1).Parent(), &key.GetNode());
  const auto& onTheGround = EnemyController::Instance->Keys;
  EXPECT_NE(std::find(onTheGround.begin(), onTheGround.end(), Ref<Key>(key)), onTheGround.end())
      << "rivals may run for it again";
  EXPECT_EQ(Traced("drop", "Rival1"), 1);

  // Once it lies still the player takes it, and the race goes on.
  StepSeconds(0.4);
  Touch(ThePlayer(), 1);
  EXPECT_TRUE(ThePlayer().CarriesKey());
  EXPECT_EQ(ThePlayer().GetKeyTransform(), &KeyModel(1));
  EXPECT_FALSE(GameController::Instance->IsDecided());
}

// A fight won with a key in hand: the loser's key falls to the ground where the loser stood, and
// is there for the taking once the loser has been knocked clear of it.
enum class Who { Player, Rival1, Rival2 };

struct FullHandFight {
  const char* name;
  Who winner;
  Who loser;
};

class FullHandFights : public CarriedKeysTest, public testing::WithParamInterface<FullHandFight> {
 protected:
  Character& CharacterOf(Who who) {
    if (who == Who::Player) return ThePlayer();
    return Rival(who == Who::Rival1 ? 1 : 2);
  }
  // The fight as the winner's side starts it.
  void Fight(Who winner, Who loser) {
    if (winner == Who::Player) {
      ThePlayer().FightWithEnemy(&static_cast<Enemy&>(CharacterOf(loser)));
    } else if (loser == Who::Player) {
      static_cast<Enemy&>(CharacterOf(winner)).FightWithPlayer();
    } else {
      static_cast<Enemy&>(CharacterOf(winner)).FightWithEnemy(&static_cast<Enemy&>(CharacterOf(loser)));
    }
  }
};

TEST_P(FullHandFights, TheWinnerKeepsItsOwnKeyAndTheLosersFallsToTheGround) {
  const FullHandFight& c = GetParam();
  Character& winner = CharacterOf(c.winner);
  Character& loser = CharacterOf(c.loser);
  winner.OnTriggerEnter(ColliderAt("/Key1/Collect"));
  loser.OnTriggerEnter(ColliderAt("/Key2/Collect"));
  StepSeconds(0.5);
  ASSERT_TRUE(winner.CarriesKey() && loser.CarriesKey());
  Vec3 loserStood = loser.GetNode().Position();

  Fight(c.winner, c.loser);
  EXPECT_EQ(winner.GetKeyTransform(), &KeyModel(1)) << "one key at a time";
  EXPECT_FALSE(loser.HasKey);
  EXPECT_EQ(Traced("drop", TraceName(loser.GetGameObject())), 1);
  Key& fallen = Get<Key>("/Key2");
  EXPECT_LT(glm::distance(Flat(fallen.GetNode().Position()), Flat(loserStood)), 1e-3f);

  StepSeconds(0.5);
  EXPECT_EQ(KeyModel(2).Parent(), &fallen.GetNode());
  EXPECT_FALSE(loser.HasKey);
  // A player pushed by a stronger rival has lost the level, and the world holds still: the fallen
  // key is back in play only while the race goes on.
  if (c.loser == Who::Player) return;
  EXPECT_TRUE(fallen.CanBeTaken()) << "nobody picked it straight up again";
  EXPECT_TRUE(ColliderAt("/Key2/Collect").Enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, FullHandFights,
                         testing::Values(FullHandFight{"PlayerBeatsARival", Who::Player, Who::Rival2},
                                         FullHandFight{"RivalBeatsARival", Who::Rival1, Who::Rival2},
                                         FullHandFight{"RivalBeatsThePlayer", Who::Rival1, Who::Player}),
                         [](const testing::TestParamInfo<FullHandFight>& info) {
                           return std::string(info.param.name);
                         });

// Through a door someone else opened, a carrier keeps its key for the next door, and enters the
// next room once: one room line, on the frame it passes.
TEST_F(CarriedKeysTest, PassingADoorSomeoneElseOpenedKeepsTheKeyAndCountsTheRoomOnce) {
  Touch(Rival(1), 1);
  Door& door = Get<Door>("/Door1/Span");
  door.OnTriggerEnter(ColliderAt("/Rival1/Body"));
  ASSERT_TRUE(door.IsOpened());
  Touch(Rival(2), 2);
  StepSeconds(0.5);

  Collider& closingTrigger = ColliderAt("/Door1/Span/CloseTrigger");
  Rival(2).OnTriggerEnter(closingTrigger);
  EXPECT_TRUE(Rival(2).CarriesKey());
  EXPECT_EQ(Rival(2).GetKeyTransform(), &KeyModel(2));
  EXPECT_EQ(Rival(2).Room(), 2);
  StepSeconds(0.1);
  EXPECT_EQ(Traced("room", "Rival2"), 1);
  EXPECT_EQ(Traced("room", "Rival1"), 1);
  EXPECT_TRUE(door.IsOpened()) << "it closes for its opener only";

  // The player, a key won from the weak rival in hand, the same.
  Player& player = ThePlayer();
  player.FightWithEnemy(&Rival(2));
  ASSERT_TRUE(player.CarriesKey());
  player.OnTriggerEnter(closingTrigger);
  EXPECT_TRUE(player.CarriesKey());
  EXPECT_EQ(player.Room(), 2);
  EXPECT_EQ(Traced("room", "Player"), 1);
}

// Only the living fight: a player dead of a push, its level whole, pushes no one and wins no key.
TEST_F(CarriedKeysTest, TheDeadPlayerFightsNoMore) {
  Player& player = ThePlayer();
  Enemy& weak = Rival(2);
  Touch(weak, 2);
  player.GetPushed(player.GetNode().Position() + Vec3(1, 0, 0));
  StepSeconds(0.6);
  ASSERT_FALSE(player.IsAlive);
  player.FightWithEnemy(&weak);
  EXPECT_FALSE(weak.IsPushed());
  EXPECT_TRUE(weak.CarriesKey());
  EXPECT_FALSE(player.HasKey);
}

}  // namespace
}  // namespace tc
