// Room monsters and their director: the guarded cycle of taunt, hunt, attack and pause, knock-downs
// that hold while hits keep coming, the rooms woken and stopped as the player passes doors, and a
// hunt over a real navigation mesh that ends with the player caught.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/monster.h"
#include "game/actors/monster_controller.h"
#include "game/flow/game_controller.h"
#include "game/ui/wave_panels.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

using State = MonsterBehaviourType;

// A monster of `room` standing at `position`, with its agent, animator, model and impact effect.
nlohmann::json MonsterObject(const std::string& name, int room, Vec3 position) {
  std::string path = "/" + name;
  return {{"name", name},
          {"tag", "Monster"},
          {"position", {position.x, position.y, position.z}},
          {"components",
           {{{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
            {{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 0.8}},
            {{"type", "NavAgent"}, {"_speed", 4}, {"_radius", 0.6}},
            {{"type", "Animator"}},
            {{"type", "Monster"},
             {"_agent", path},
             {"_model", path + "/Model"},
             {"_animator", path},
             {"_fxDamageImpact", path + "/Impact"},
             {"CurrentRoomNumber", room}}}},
          {"children",
           {{{"name", "Model"}, {"scale", {1.5, 1.5, 1.5}}},
            {{"name", "Impact"}, {"components", {{{"type", "ParticleSystem"}, {"_looping", true}}}}}}}};
}

// A floor 60 × 60 for the navigation mesh, a door, ground pieces and the director.
nlohmann::json World() {
  return nlohmann::json::parse(R"([
    {"name": "Navigation", "components": [{"type": "NavSurface", "_agentRadius": 0.5, "_agentHeight": 1.6}]},
    {"name": "Floor", "position": [0, -0.5, 0], "components": [
      {"type": "NavGeometry", "_kind": "WalkableFloor", "_size": [60, 1, 60]}]},
    {"name": "Door", "position": [-25, 0, -25], "components": [{"type": "Door"}],
     "children": [{"name": "Close", "tag": "CloseDoor", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]},
    {"name": "Piece1", "tag": "TerrainHelpPart", "position": [25, 0, -25], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
    {"name": "Piece2", "tag": "TerrainHelpPart", "position": [26, 0, -25], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
    {"name": "Monsters", "components": [{"type": "MonsterController"}]},
    {"name": "Waves", "components": [{"type": "Canvas", "_sortOrder": 1}], "children": [
      {"name": "Win", "components": [{"type": "WaveWinPanel", "_blackBackground": "/Waves/Win/Background"}],
       "children": [{"name": "Background", "components": [{"type": "UiImage", "_raycastTarget": false}]}]},
      {"name": "Lose", "components": [{"type": "WaveLosePanel", "_blackBackground": "/Waves/Lose/Background"}],
       "children": [{"name": "Background", "components": [{"type": "UiImage", "_raycastTarget": false}]}]}]}
  ])");
}

class MonsterTest : public PlayFixture {
 protected:
  // The level with these monsters, run past its first frames.
  void StartLevel(const nlohmann::json& monsters, bool tutorial = false) {
    nlohmann::json objects = LevelObjects();
    for (auto& object : objects) {
      if (object["name"] == "GameController") object["components"][0]["IsTutorial"] = tutorial;
      // Without a lose screen the level stays up after the player dies, monsters and all.
      if (object["name"] == "HUD" && !keepLoseScreen) object["components"][1].erase("_losePanel");
    }
    for (const auto& object : World()) objects.push_back(object);
    for (const auto& object : monsters) objects.push_back(object);
    WriteScene("Level", objects);
    Load("Level");
    Step(2);
  }
  // The one monster most tests need, 20 units from the player: it never reaches it by itself.
  void StartLevelWithOneFarMonster(bool tutorial = false) {
    StartLevel(nlohmann::json::array({MonsterObject("Monster1", 1, Vec3(0, 0, 20))}), tutorial);
  }
  void StartPlay() { GameController::Instance->StartControl(); }
  // Two monsters of the first room, far from the player.
  void StartLevelWithTwoMonsters() {
    StartLevel(nlohmann::json::array(
        {MonsterObject("Monster1", 1, Vec3(-5, 0, 20)), MonsterObject("Monster2", 1, Vec3(5, 0, 20))}));
  }
  // Through the first door with a key, as the player does.
  void PassDoor() {
    GetPlayer().HasKey = true;
    GetPlayer().OnTriggerEnter(*Object("/Door/Close").GetComponent<Collider>());
  }

  Monster& MonsterAt(const std::string& name) { return Get<Monster>("/" + name); }
  Monster& First() { return MonsterAt("Monster1"); }
  NavAgent& AgentOf(const std::string& name) { return Get<NavAgent>("/" + name); }
  Animator& AnimatorOf(const std::string& name) { return Get<Animator>("/" + name); }
  void TouchPlayer(Monster& monster) { monster.OnTriggerEnter(*Object("/Player").GetComponent<Collider>()); }
  // Taunting lasts 1.8 to 2.2 s.
  std::vector<nlohmann::json> Traced(const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& entry : runner->GetPlatform().Trace().Entries()) {
      if (entry.value("event", "") == event) found.push_back(entry);
    }
    return found;
  }
  void StepUntilHunting(Monster& monster) {
    ASSERT_TRUE(StepUntil([&] { return monster.State == State::Hunt; }, 150));
  }

  bool keepLoseScreen = false;
};

TEST_F(MonsterTest, WaitsIdleWithItsAgentOffUntilItsRoomIsWoken) {
  StartLevelWithOneFarMonster();
  EXPECT_EQ(First().State, State::Idle);
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
  StepSeconds(3);
  ExpectNear(Object("/Monster1").GetNode().Position(), Vec3(0, 0, 20));

  StartPlay();
  EXPECT_EQ(First().State, State::Taunt);
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Taunt"));
  EXPECT_FALSE(AnimatorOf("Monster1").GetBool("Idle"));
  StepUntilHunting(First());
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Walk"));
  EXPECT_TRUE(AgentOf("Monster1").Enabled());
  // It runs at a point within 2 units of the player, in x and in z.
  Vec3 target = First().CurrentNavigationTargetPosition();
  EXPECT_LE(std::abs(target.x), 2.0f);
  EXPECT_LE(std::abs(target.z), 2.0f);
  StepSeconds(1);
  EXPECT_LT(Object("/Monster1").GetNode().Position().z, 19);
}

// Only an idle monster starts: one that taunts, hunts or lies knocked down ignores the call.
TEST_F(MonsterTest, TheStartIsIgnoredUnlessIdle) {
  StartLevelWithOneFarMonster();
  StartPlay();
  Monster& monster = First();
  monster.StartRunToPlayer();
  EXPECT_EQ(monster.State, State::Taunt);

  StepUntilHunting(monster);
  monster.StartRunToPlayer();
  EXPECT_EQ(monster.State, State::Hunt);
  EXPECT_FALSE(AnimatorOf("Monster1").GetBool("Taunt"));

  monster.GetPushed(Vec3(0, 0, 25));
  monster.StartRunToPlayer();
  EXPECT_EQ(monster.State, State::Damaged);
  EXPECT_FALSE(AnimatorOf("Monster1").GetBool("Taunt"));
}

TEST_F(MonsterTest, TouchingThePlayerWhileTauntingOnlyLogs) {
  StartLevelWithOneFarMonster();
  StartPlay();
  TouchPlayer(First());
  EXPECT_EQ(LogCount("Attack player"), 1);
  EXPECT_EQ(First().State, State::Taunt);
  StepSeconds(1);
  EXPECT_FALSE(GetPlayer().IsPushed());
}

TEST_F(MonsterTest, AnAttackPushesThePlayerAtPointSixRestsAtOneAndHuntsNoMoreOnceTheLevelIsLost) {
  StartLevelWithOneFarMonster();
  StartPlay();
  Monster& monster = First();
  StepUntilHunting(monster);
  TouchPlayer(monster);
  EXPECT_EQ(monster.State, State::Attack);
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Hit"));

  StepSeconds(0.55);
  EXPECT_FALSE(GetPlayer().IsPushed());
  StepSeconds(0.1);
  EXPECT_TRUE(GetPlayer().IsPushed());
  ASSERT_TRUE(MonsterController::Instance);
  EXPECT_EQ(MonsterController::Instance->PlayerCatcher(), &monster);

  StepSeconds(0.3);
  EXPECT_EQ(monster.State, State::Attack);
  StepSeconds(0.1);
  EXPECT_EQ(monster.State, State::Idle);
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Idle"));
  // Its taunt would come four seconds later, but the player's fall has lost the level.
  StepSeconds(4.5);
  EXPECT_TRUE(LevelIsDecided());
  EXPECT_EQ(monster.State, State::Idle);
}

TEST_F(MonsterTest, OnceTheLevelIsDecidedItStandsStillAndNeitherAttacksNorFalls) {
  StartLevelWithOneFarMonster();
  StartPlay();
  Monster& monster = First();
  StepUntilHunting(monster);
  GameController::Instance->Finish();
  ASSERT_TRUE(LevelIsDecided());
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
  TouchPlayer(monster);
  EXPECT_EQ(monster.State, State::Hunt);
  monster.GetPushed(Vec3(0, 0, 25));
  EXPECT_EQ(monster.State, State::Hunt);
  StepSeconds(2);
  EXPECT_FALSE(GetPlayer().IsPushed());
}

TEST_F(MonsterTest, AKnockBackThrowsItAwayFromTheBlastAndPlaysItsImpactUntilItGetsUp) {
  StartLevelWithOneFarMonster();
  StartPlay();
  StepUntilHunting(First());
  Vec3 at = Object("/Monster1").GetNode().Position();
  First().GetPushed(at + Vec3(-1, 0, 0));
  EXPECT_EQ(First().State, State::Damaged);
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Damaged"));
  EXPECT_FALSE(AnimatorOf("Monster1").GetBool("Walk"));
  EXPECT_TRUE(Get<ParticleSystem>("/Monster1/Impact").IsPlaying());
  StepSeconds(0.5);
  ExpectNear(Object("/Monster1").GetNode().Position(), at + Vec3(2.5f, 0, 0), 0.05f);
  ExpectNear(Object("/Monster1/Model").GetNode().LocalScale(), Vec3(1.5f));
  StepSeconds(4.6);
  EXPECT_EQ(First().State, State::Taunt);
  EXPECT_FALSE(Get<ParticleSystem>("/Monster1/Impact").IsPlaying());
}

// Hit at 0 s and again at 3 s: the get-up due at 5 s finds only 2 s since the last hit; the one
// at 8 s gets it up.
TEST_F(MonsterTest, RepeatedKnockBacksHoldItDownUntilTheDelayAfterTheLastOne) {
  StartLevelWithOneFarMonster();
  StartPlay();
  Monster& monster = First();
  StepUntilHunting(monster);
  monster.GetPushed(Vec3(0, 0, 25));
  StepSeconds(3);
  monster.GetPushed(Vec3(0, 0, 25));
  StepSeconds(2.1);
  EXPECT_EQ(monster.State, State::Damaged);
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Damaged"));
  StepSeconds(2.8);
  EXPECT_EQ(monster.State, State::Damaged);
  StepSeconds(0.2);
  EXPECT_EQ(monster.State, State::Taunt);
}

TEST_F(MonsterTest, InTheTutorialAKnockedDownMonsterStaysDownFor200Seconds) {
  StartLevelWithOneFarMonster(true);
  EXPECT_FLOAT_EQ(First().PushedDelay(), 200);
  StartPlay();
  First().GetPushed(Vec3(0, 0, 25));
  StepSeconds(199.5);
  EXPECT_EQ(First().State, State::Damaged);
  StepSeconds(0.6);
  EXPECT_EQ(First().State, State::Taunt);
}

TEST_F(MonsterTest, HelpPiecesHalveItsSpeedForGood) {
  StartLevelWithOneFarMonster();
  float full = AgentOf("Monster1").Speed();
  First().OnTriggerEnter(*Object("/Piece1").GetComponent<Collider>());
  EXPECT_FALSE(Object("/Piece1").ActiveSelf());
  EXPECT_FLOAT_EQ(First().MoveSpeedKoef, 0.5f);
  EXPECT_FLOAT_EQ(AgentOf("Monster1").Speed(), full * 0.5f);
  First().OnTriggerEnter(*Object("/Piece2").GetComponent<Collider>());
  StepSeconds(2);
  EXPECT_FLOAT_EQ(AgentOf("Monster1").Speed(), full * 0.5f);
}

// One monster per room and one of room 5: each door stops the room left and wakes the next, and
// the room-5 monster is never woken.
TEST_F(MonsterTest, EachDoorStopsTheRoomLeftAndWakesTheNext) {
  StartLevel(nlohmann::json::array(
      {MonsterObject("Monster1", 1, Vec3(-20, 0, 20)), MonsterObject("Monster2", 2, Vec3(-10, 0, 20)),
       MonsterObject("Monster3", 3, Vec3(10, 0, 20)), MonsterObject("Monster4", 4, Vec3(20, 0, 20)),
       MonsterObject("Monster5", 5, Vec3(20, 0, -20))}));
  MonsterController& director = *MonsterController::Instance;
  ASSERT_EQ(director.FirstRoomMonsters.size(), 1u);
  EXPECT_EQ(director.FourthRoomMonsters.front().Get(), &MonsterAt("Monster4"));
  EXPECT_EQ(director.RoomMonsters(5), nullptr);

  StartPlay();
  using States4 = std::array<State, 4>;
  auto states = [&] {
    return States4{MonsterAt("Monster1").State, MonsterAt("Monster2").State, MonsterAt("Monster3").State,
                   MonsterAt("Monster4").State};
  };
  EXPECT_EQ(states(), (States4{State::Taunt, State::Idle, State::Idle, State::Idle}));
  PassDoor();
  EXPECT_EQ(states(), (States4{State::Death, State::Taunt, State::Idle, State::Idle}));
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Death"));
  PassDoor();
  EXPECT_EQ(states(), (States4{State::Death, State::Death, State::Taunt, State::Idle}));
  PassDoor();
  EXPECT_EQ(states(), (States4{State::Death, State::Death, State::Death, State::Taunt}));
  // Past the fourth room nothing changes; the last room's monsters are never stopped.
  PassDoor();
  EXPECT_EQ(states(), (States4{State::Death, State::Death, State::Death, State::Taunt}));

  StepSeconds(10);
  EXPECT_EQ(MonsterAt("Monster5").State, State::Idle);
  EXPECT_FALSE(AgentOf("Monster5").Enabled());
  ExpectNear(Object("/Monster5").GetNode().Position(), Vec3(20, 0, -20));
}

TEST_F(MonsterTest, WithAllMonstersInRoomTwoNothingMovesUntilTheFirstDoor) {
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 2, Vec3(0, 0, 20))}));
  StartPlay();
  StepSeconds(3);
  EXPECT_EQ(First().State, State::Idle);
  PassDoor();
  EXPECT_EQ(First().State, State::Taunt);
}

TEST_F(MonsterTest, AMonsterDownWhenThePlayerLeavesItsRoomIsStoppedAndStaysDown) {
  StartLevelWithOneFarMonster();
  StartPlay();
  First().GetPushed(Vec3(0, 0, 25));
  StepSeconds(1);
  PassDoor();
  EXPECT_EQ(First().State, State::Death);
  StepSeconds(10);
  EXPECT_EQ(First().State, State::Death);
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
}

// A monster of the next room knocked down early gets up into its taunt but stays down, and when
// its room's turn comes it never hunts.
TEST_F(MonsterTest, AMonsterOfARoomAheadKnockedDownNeverHunts) {
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 2, Vec3(0, 0, 20))}));
  StartPlay();
  First().GetPushed(Vec3(0, 0, 25));
  StepSeconds(5.2);
  EXPECT_EQ(First().State, State::Damaged);
  EXPECT_TRUE(AnimatorOf("Monster1").GetBool("Taunt"));
  EXPECT_FALSE(AnimatorOf("Monster1").GetBool("Damaged"));
  PassDoor();
  StepSeconds(5);
  EXPECT_EQ(First().State, State::Damaged);
  EXPECT_FALSE(AgentOf("Monster1").Enabled());
}

// Over the real navigation mesh and physics: it runs the player down and catches it.
TEST_F(MonsterTest, AHuntingMonsterReachesThePlayerAndKillsIt) {
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 1, Vec3(3, 0, 10))}));
  StartPlay();
  ASSERT_TRUE(StepUntil([&] { return First().State == State::Attack; }, 60 * 8));
  EXPECT_EQ(LogCount("Attack player"), 1);
  ASSERT_TRUE(StepUntil([&] { return !GetPlayer().IsAlive; }, 60 * 2));
  EXPECT_EQ(MonsterController::Instance->PlayerCatcher(), &First());
  EXPECT_FALSE(GameController::Instance->IsGame);
  // The blow is the monster's, by name, in the trace as in the level's end.
  std::vector<nlohmann::json> deaths = Traced("death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]["cause"], "monster");
  EXPECT_EQ(deaths[0]["by"], "Monster1");
  EXPECT_EQ(GameController::Instance->EndReason(), "caught by Monster1");
}

// Waves.

TEST_F(MonsterTest, AllMonstersOfThePlayersRoomDownAtOnceWinItsWaveOnlyTheFirstTime) {
  StartLevelWithTwoMonsters();
  StartPlay();
  MonsterAt("Monster1").GetPushed(Vec3(-5, 0, 25));
  StepSeconds(3);
  EXPECT_FALSE(WaveWinPanel::Instance->IsShown());
  MonsterAt("Monster2").GetPushed(Vec3(5, 0, 25));
  Step();
  EXPECT_TRUE(WaveWinPanel::Instance->IsShown());
  EXPECT_EQ(WaveWinPanel::Instance->Reward(), 20);
  WaveWinPanel::Instance->GetButtonClick();
  // Up again and down together again: the room's wave was won already.
  ASSERT_TRUE(StepUntil([&] { return MonsterAt("Monster2").State == State::Taunt; }, 60 * 6));
  MonsterAt("Monster1").GetPushed(Vec3(-5, 0, 25));
  MonsterAt("Monster2").GetPushed(Vec3(5, 0, 25));
  Step();
  EXPECT_FALSE(WaveWinPanel::Instance->IsShown());
}

TEST_F(MonsterTest, MonstersDownOneAfterTheOtherDoNotWinTheWave) {
  StartLevelWithTwoMonsters();
  StartPlay();
  MonsterAt("Monster1").GetPushed(Vec3(-5, 0, 25));
  ASSERT_TRUE(StepUntil([&] { return MonsterAt("Monster1").State == State::Taunt; }, 60 * 6));
  MonsterAt("Monster2").GetPushed(Vec3(5, 0, 25));
  StepSeconds(1);
  EXPECT_FALSE(WaveWinPanel::Instance->IsShown());
}

// A blast through the wall downs the next room's monster before the player gets there: its wave is
// won only by downing it again with the player in the room.
TEST_F(MonsterTest, AMonsterDownedBeforeThePlayerEntersItsRoomDoesNotWinItsWave) {
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 2, Vec3(0, 0, 20))}));
  StartPlay();
  First().GetPushed(Vec3(0, 0, 25));
  StepSeconds(1);
  PassDoor();
  StepSeconds(0.5);
  EXPECT_EQ(First().State, State::Damaged);
  EXPECT_TRUE(Traced("wave").empty());
  EXPECT_FALSE(WaveWinPanel::Instance->IsShown());

  First().GetPushed(Vec3(0, 0, 25));
  Step();
  std::vector<nlohmann::json> waves = Traced("wave");
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]["result"], "won");
  EXPECT_EQ(waves[0]["room"], 2);
}

// Won, the wave stays won: a monster that gets up and catches the player loses the level, not the
// wave, and the ordinary lose screen tells of it.
TEST_F(MonsterTest, AWonWaveIsNotLostToAMonsterThatGetsUpAfterwards) {
  keepLoseScreen = true;
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 1, Vec3(3, 0, 10))}));
  StartPlay();
  First().GetPushed(Vec3(3, 0, 15));
  Step();
  ASSERT_TRUE(WaveWinPanel::Instance->IsShown());
  WaveWinPanel::Instance->GetButtonClick();
  ASSERT_TRUE(StepUntil([&] { return !GetPlayer().IsAlive; }, 60 * 20));
  StepSeconds(1.1);
  std::vector<nlohmann::json> waves = Traced("wave");
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]["result"], "won");
  EXPECT_EQ(Traced("death").at(0)["cause"], "monster");
  EXPECT_FALSE(WaveLosePanel::Instance->IsShown());
  EXPECT_TRUE(Object("/HUD/Lose").ActiveSelf());
}

TEST_F(MonsterTest, AMonstersKillOpensTheWaveLosePanelInPlaceOfTheLoseScreen) {
  keepLoseScreen = true;
  StartLevel(nlohmann::json::array({MonsterObject("Monster1", 1, Vec3(3, 0, 10))}));
  StartPlay();
  ASSERT_TRUE(StepUntil([&] { return !GetPlayer().IsAlive; }, 60 * 10));
  EXPECT_FALSE(GameController::Instance->IsGame);
  StepSeconds(1.1);
  EXPECT_TRUE(WaveLosePanel::Instance->IsShown());
  EXPECT_FALSE(Object("/HUD/Lose").ActiveSelf());
}

TEST_F(MonsterTest, APlayerAlreadyPushedByAnotherIsNotAMonstersKill) {
  keepLoseScreen = true;
  StartLevelWithOneFarMonster();
  StartPlay();
  StepUntilHunting(First());
  GetPlayer().GetPushed(Vec3(1, 0, 0));
  TouchPlayer(First());
  StepSeconds(2);
  EXPECT_EQ(MonsterController::Instance->PlayerCatcher(), nullptr);
  EXPECT_FALSE(WaveLosePanel::Instance->IsShown());
  EXPECT_TRUE(Object("/HUD/Lose").ActiveSelf());
}

}  // namespace
}  // namespace tc
