// Traps: uncovering, frost and light damage in the blast sphere, bombs and their clippers, and
// the rocket's choice of target and its flight, for the player and for rivals.
#include <gtest/gtest.h>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "game/actors/player.h"
#include "game/world/trap.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

// Loads small worlds around one trap, sets it off, steps the clock and reads back levels, pushes,
// active objects and the last trace. Apart from the uncovering test, each test calls UsingBy
// directly with no touch beforehand, so the test itself decides who the user is. BlastWorld serves
// frost, light and bombs, RocketWorld the rockets; both put the trap at kTrapAt, and the distances
// that decide each outcome are measured from there. Blast damage is checked right after UsingBy,
// clippers and flights only after stepping.
constexpr Vec3 kTrapAt{20, 0, 0};

class TrapTest : public PickupFixture {
 protected:
  // Looks the path up on each call, so a test that loads several levels fetches its trap again
  // after each load.
  Trap& TrapAt(const std::string& path) { return Get<Trap>(path); }
  bool PlayerPushed() { return GetPlayer().IsPushed(); }
  // Brings the player within reach: he otherwise stands at the origin, 20 units from the trap and
  // outside both blast radii used here.
  void MovePlayer(Vec3 to) { Object("/Player").GetNode().SetPosition(to); }
};

// Two rivals, three pieces and a monster inside a radius-4 sphere around the trap; a rival and a
// piece just outside it.
nlohmann::json BlastWorld(const std::string& prefab, nlohmann::json trapFields) {
  // Distances from the trap: RivalA 2, RivalB 3, RivalFar 4.6, Piece1 and Monster about 1.4,
  // Piece2 1, Piece3 2.5, PieceFar about 4.6. The radius of 4 for frost and light and that of 3
  // for bombs split them the same way, with RivalB exactly on the edge of the smaller one.
  return nlohmann::json::array({PrefabAt(prefab, "Trap", kTrapAt, "Trap", std::move(trapFields)),
                                Rival("RivalA", Vec3(22, 0, 0), 5), Rival("RivalB", Vec3(20, 0, -3), 5),
                                Rival("RivalFar", Vec3(24.6f, 0, 0), 5), GroundPiece("Piece1", Vec3(21, 0, 1)),
                                GroundPiece("Piece2", Vec3(19, 0, 0)), GroundPiece("Piece3", Vec3(20, 0, 2.5f)),
                                GroundPiece("PieceFar", Vec3(24.5f, 0, 1)), RoomMonster("Monster", Vec3(21, 0, -1))});
}

TEST_F(TrapTest, FrostAndLightUsedByThePlayerCostTheRivalsInsideTheSphereOnly) {
  struct Case {
    const char* prefab;
    TrapTypes type;
    bool piecesGo;
  };
  // Both traps cost rivals the same levels; they differ on the ground, where frost removes the
  // pieces in reach and light leaves them.
  for (const Case& c : {Case{"trap_frost", TrapTypes::Frost, true}, Case{"trap_light", TrapTypes::Light, false}}) {
    SCOPED_TRACE(c.prefab);
    LoadLevel(BlastWorld(c.prefab, {{"_damage", 2}, {"_radius", 4}}));
    GetPlayer().SetLevel(5);
    TrapAt("/Trap").UsingBy(GetPlayer());
    // Level 5 less _damage 2 leaves 3.
    for (const char* rival : {"/RivalA", "/RivalB"}) EXPECT_EQ(RivalAt(rival).Level(), 3) << rival;
    EXPECT_EQ(RivalAt("/RivalFar").Level(), 5);
    for (const char* piece : {"/Piece1", "/Piece2", "/Piece3"}) EXPECT_EQ(Active(piece), !c.piecesGo) << piece;
    EXPECT_TRUE(Active("/PieceFar"));
    EXPECT_FALSE(KnockedDown("/Monster"));
    EXPECT_EQ(GetPlayer().Level(), 5);
    EXPECT_FALSE(Active("/Trap/Model"));
    nlohmann::json traced = LastTraced("trap");
    EXPECT_EQ(traced["who"], "Player");
    EXPECT_EQ(traced["kind"], EnumName(c.type));
    // Compared as an array, so the order counts as well as the names. The monster is inside the
    // sphere but is not listed.
    EXPECT_EQ(traced["hit"], nlohmann::json({"RivalA", "RivalB"}));
  }
}

TEST_F(TrapTest, FrostUsedByARivalCostsTheOtherRivalAndThePlayerAndLeavesTheGround) {
  LoadLevel(BlastWorld("trap_frost", {{"_damage", 2}, {"_radius", 4}}));
  GetPlayer().SetLevel(5);
  // Two units from the trap, so the player is now a victim: 5 less 2 leaves him 3, while RivalA,
  // just as close, keeps 5 as the user.
  MovePlayer(Vec3(18, 0, 0));
  TrapAt("/Trap").UsingBy(RivalAt("/RivalA"));
  EXPECT_EQ(RivalAt("/RivalA").Level(), 5);
  EXPECT_EQ(RivalAt("/RivalB").Level(), 3);
  EXPECT_EQ(GetPlayer().Level(), 3);
  EXPECT_EQ(LastTraced("trap")["who"], "RivalA");
  EXPECT_EQ(LastTraced("trap")["hit"], nlohmann::json({"Player", "RivalB"}));
  for (const char* piece : {"/Piece1", "/Piece2", "/Piece3"}) EXPECT_TRUE(Active(piece)) << piece;
  EXPECT_FALSE(KnockedDown("/Monster"));
}

TEST_F(TrapTest, ThePlayersBombPushesRivalsAndMonstersInItsRadiusAndCutsForHalfASecond) {
  LoadLevel(BlastWorld("trap_bomb", {{"_radius", 3}}));
  TrapAt("/Trap").UsingBy(GetPlayer());
  EXPECT_EQ(PushesOf("RivalA"), 1u);
  // RivalB stands at exactly the radius, 3, and is still pushed: the edge counts as inside.
  EXPECT_EQ(PushesOf("RivalB"), 1u);
  EXPECT_FALSE(RivalAt("/RivalFar").IsPushed());
  EXPECT_TRUE(KnockedDown("/Monster"));
  EXPECT_FALSE(Active("/Piece1"));
  EXPECT_FALSE(Active("/Piece3"));
  EXPECT_TRUE(Active("/PieceFar"));
  EXPECT_FALSE(PlayerPushed());
  // The blast clipper cuts from 0.1 s to 0.5 s after the bang.
  StepSeconds(0.05);
  // The three looks fall at 0.05, 0.15 and 0.55 s: before, during and after the cut. The steps add
  // up, so changing one moves the later looks too.
  EXPECT_FALSE(Active("/Trap/BoomClipper"));
  StepSeconds(0.1);
  EXPECT_TRUE(Active("/Trap/BoomClipper"));
  StepSeconds(0.4);
  EXPECT_FALSE(Active("/Trap/BoomClipper"));
}

TEST_F(TrapTest, ARivalsBombSparesEveryRivalOfItsNameAndPushesThePlayer) {
  nlohmann::json world = BlastWorld("trap_bomb", {{"_radius", 3}});
  // The second RivalA sits under a parent so that the two share a name but not a path. It is 1
  // unit from the trap with a radius of 3, so distance is not what spares it.
  world.push_back({{"name", "Twins"}, {"children", {Rival("RivalA", Vec3(20, 0, 1), 5)}}});
  LoadLevel(world);
  MovePlayer(Vec3(18.5f, 0, 0));
  TrapAt("/Trap").UsingBy(RivalAt("/RivalA"));
  EXPECT_FALSE(RivalAt("/RivalA").IsPushed());
  EXPECT_FALSE(RivalAt("/Twins/RivalA").IsPushed());
  EXPECT_EQ(PushesOf("RivalB"), 1u);
  // The same monster at the same distance is knocked down when the player sets the bomb off.
  EXPECT_FALSE(KnockedDown("/Monster"));
  EXPECT_TRUE(PlayerPushed());
  EXPECT_FALSE(Active("/Piece2"));
  // The rival's bomb opens the ground with the opening clipper, for a second.
  StepSeconds(0.15);
  EXPECT_TRUE(Active("/Trap/Clipper"));
  StepSeconds(1);
  EXPECT_FALSE(Active("/Trap/Clipper"));
}

TEST_F(TrapTest, UncoveringTakesTheFirstCharacterTouchOnlyAndCutsTheCavityForAFifthOfASecond) {
  LoadLevel(nlohmann::json::array({PrefabAt("trap_frost", "Trap", kTrapAt), RoomMonster("Monster", Vec3(21, 0, 0)),
                                   GroundPiece("Piece", Vec3(30, 0, 0))}));
  Trap& trap = TrapAt("/Trap");
  // Ground pieces and untagged objects do not open it.
  Touch(trap, "/Piece");
  Touch(trap, "/Trap/Collect");
  EXPECT_TRUE(trap.IsAlive);
  EXPECT_TRUE(Active("/Trap/Hider"));
  // A monster does: it uncovers traps without ever using them.
  Touch(trap, "/Monster");
  // Uncovering clears IsAlive and switches the collider off, yet the idle effect plays on: the
  // trap is open, not spent.
  EXPECT_FALSE(trap.IsAlive);
  EXPECT_FALSE(Active("/Trap/Hider"));
  EXPECT_FALSE(Object("/Trap").GetComponent<Collider>()->Enabled());
  EXPECT_TRUE(Active("/Trap/Clipper"));
  EXPECT_TRUE(Get<ParticleSystem>("/Trap/IdleFx").IsPlaying());
  StepSeconds(0.25);
  EXPECT_FALSE(Active("/Trap/Clipper"));
  Touch(trap, "/Player");
  StepSeconds(0.1);
  // The first cut has already ended, so a second uncovering would show as the clipper coming back
  // on. Using a trap hides its model, so the model still showing means that this touch did not use
  // it either.
  EXPECT_FALSE(Active("/Trap/Clipper"));
  EXPECT_TRUE(Active("/Trap/Model"));
}

// The rocket.

nlohmann::json RocketWorld(nlohmann::json extra) {
  // The caller's objects follow the rocket in their given order. Directors are left to the caller
  // because the flight's time and height depend on whether a MonsterDirector is there.
  nlohmann::json world = nlohmann::json::array({PrefabAt("trap_rocket", "Rocket", kTrapAt)});
  for (auto& object : extra) world.push_back(object);
  return world;
}

TEST_F(TrapTest, ThePlayersRocketFliesToTheNearestRivalOnAnArcAndKnocksOnlyItBack) {
  LoadLevel(
      RocketWorld({Rival("Far", kTrapAt + Vec3(10, 0, 0)), Rival("Near", kTrapAt + Vec3(0, 0, 8)), RivalDirector()}));
  Trap& rocket = TrapAt("/Rocket");
  rocket.UsingBy(GetPlayer());
  ASSERT_TRUE(rocket.IsFlying());
  EXPECT_EQ(rocket.TargetCharacter(), &RivalAt("/Near"));
  // These figures do not follow the distance: at the 0.1 s and 0.17 of height per unit seen in the
  // worlds with a MonsterDirector, 8 units would give 0.8 s and 1.36.
  EXPECT_FLOAT_EQ(rocket.FlyingTime(), 1.5f);
  EXPECT_FLOAT_EQ(rocket.FlyingHeight(), 4);
  EXPECT_EQ(LastTraced("rocket")["target"], "Near");
  Node& node = Object("/Rocket").GetNode();
  // The flight ends 3 above the rival, so the middle of the straight line is (20, 1.5, 4) and the
  // arc lifts it to (20, 5.5, 4). At 60 frames a second, 1.5 s is 90 frames, hence the two steps
  // of 45.
  Vec3 end = kTrapAt + Vec3(0, 3, 8);
  // Its first frame places it at the start; 45 frames on, half way, it is 4 above the line.
  Step();
  ExpectNear(node.Position(), kTrapAt);
  Step(45);
  ExpectNear(node.Position(), (kTrapAt + end) * 0.5f + Vec3(0, 4, 0), 1e-3f);
  EXPECT_FALSE(RivalAt("/Near").IsPushed());
  Step(45);
  EXPECT_FALSE(rocket.IsFlying());
  ASSERT_EQ(PushesOf("Near"), 1u);
  // It lands within a frame's flight of its end point.
  EXPECT_LT(glm::length(node.Position() - end), 0.15f);
  EXPECT_TRUE(RivalAt("/Near").IsPushed());
  EXPECT_FALSE(RivalAt("/Far").IsPushed());
  EXPECT_EQ(LastTraced("trap")["hit"], nlohmann::json({"Near"}));
  EXPECT_FALSE(PlayerPushed());
  EXPECT_FALSE(Active("/Rocket/Model"));
  EXPECT_FALSE(Get<ParticleSystem>("/Rocket/Model/Rocket/TrailFx").IsPlaying());
  StepSeconds(0.15);
  EXPECT_TRUE(Active("/Rocket/BoomClipper"));
}

TEST_F(TrapTest, ARocketIsHeardLeavingAndComingDown) {
  nlohmann::json sound = {{"name", "Sound"},
                          {"components",
                           {{{"type", "AudioSource"}},
                            {{"type", "SoundManager"}, {"_bowRelease", {"BowRelease1"}}, {"_bowHit", {"BowHit1"}}}}}};
  LoadLevel(RocketWorld({Rival("Rival", kTrapAt + Vec3(0, 0, 8)), RivalDirector(), sound}));
  // The player who set it off stands by it: both ends of the flight are within hearing.
  GetPlayer().GetNode().SetPosition(kTrapAt);
  AudioRecorder recorder;
  GetEngine().Module<AudioSystem>().SetOutput(&recorder);
  TrapAt("/Rocket").UsingBy(GetPlayer());
  EXPECT_EQ(recorder.CountOf("BowRelease1"), 1);
  EXPECT_EQ(recorder.CountOf("BowHit1"), 0);
  // Just past the 1.5 s flight, so the landing has been heard.
  StepSeconds(1.6);
  EXPECT_EQ(recorder.CountOf("BowHit1"), 1);
  // The recorder is a local, so it is detached before it goes out of scope. The checks above are
  // EXPECTs, which carry on after a failure; an ASSERT there would return early and skip this
  // line.
  GetEngine().Module<AudioSystem>().SetOutput(nullptr);
}

TEST_F(TrapTest, ThePlayersRocketAimsAtAMonsterOfItsRoomWithATimeAndHeightByDistance) {
  // Both nearer candidates must lose: the rival at 5 units because the room has a monster, and
  // Other at 1 because it is not in room 2, which the player enters below.
  LoadLevel(RocketWorld({Rival("Rival", kTrapAt + Vec3(5, 0, 0)), RivalDirector(),
                         RoomMonster("Beast", kTrapAt + Vec3(0, 0, 20), 2),
                         RoomMonster("Other", kTrapAt + Vec3(1, 0, 0)), MonsterDirector()}));
  GetPlayer().EnterRoom(2);
  Trap& rocket = TrapAt("/Rocket");
  rocket.UsingBy(GetPlayer());
  EXPECT_EQ(rocket.TargetMonster(), &MonsterAt("/Beast"));
  EXPECT_EQ(rocket.TargetCharacter(), nullptr);
  // Beast is 20 units away, which gives 2 s and 3.4; the rival at 10 units in a later test gives 1
  // s and 1.7.
  EXPECT_NEAR(rocket.FlyingTime(), 2, 1e-4);
  EXPECT_NEAR(rocket.FlyingHeight(), 3.4, 1e-4);
  StepSeconds(2.1);
  EXPECT_TRUE(KnockedDown("/Beast"));
  EXPECT_FALSE(KnockedDown("/Other"));
  EXPECT_FALSE(RivalAt("/Rival").IsPushed());
  EXPECT_FALSE(PlayerPushed());
}

TEST_F(TrapTest, AKnockedDownMonsterIsPassedOverUnlessItIsTheRoomsFirst) {
  struct Case {
    const char* name;
    bool secondDown;
    const char* expected;
  };
  // First at 10 (knocked down), second at 6, third at 8 (hunting).
  for (const Case& c : {Case{"a nearer hunting monster replaces the first", true, "/Third"},
                        Case{"the nearest hunting monster wins", false, "/Second"}}) {
    SCOPED_TRACE(c.name);
    LoadLevel(
        RocketWorld({RoomMonster("First", kTrapAt + Vec3(10, 0, 0)), RoomMonster("Second", kTrapAt + Vec3(6, 0, 0)),
                     RoomMonster("Third", kTrapAt + Vec3(0, 0, 8)), MonsterDirector()}));
    MonsterAt("/First").State = MonsterBehaviourType::Damaged;
    MonsterAt("/Second").State = c.secondDown ? MonsterBehaviourType::Damaged : MonsterBehaviourType::Hunt;
    MonsterAt("/Third").State = MonsterBehaviourType::Hunt;
    TrapAt("/Rocket").UsingBy(GetPlayer());
    EXPECT_EQ(TrapAt("/Rocket").TargetMonster(), &MonsterAt(c.expected));
  }
  // With nobody hunting, First is kept at 10 units although Second lies at 5: being down does not
  // rule out the room's first monster, only the later ones.
  LoadLevel(RocketWorld({RoomMonster("First", kTrapAt + Vec3(10, 0, 0)), RoomMonster("Second", kTrapAt + Vec3(5, 0, 0)),
                         MonsterDirector()}));
  MonsterAt("/First").State = MonsterBehaviourType::Damaged;
  MonsterAt("/Second").State = MonsterBehaviourType::Damaged;
  TrapAt("/Rocket").UsingBy(GetPlayer());
  EXPECT_EQ(TrapAt("/Rocket").TargetMonster(), &MonsterAt("/First"));
}

TEST_F(TrapTest, ARoomWithoutMonstersKeepsTheRivalButTimesTheFlightByDistance) {
  LoadLevel(RocketWorld({Rival("Rival", kTrapAt + Vec3(10, 0, 0)), RivalDirector(), MonsterDirector()}));
  TrapAt("/Rocket").UsingBy(GetPlayer());
  EXPECT_EQ(TrapAt("/Rocket").TargetCharacter(), &RivalAt("/Rival"));
  // The same kind of target gets 1.5 s and 4 when the world has no MonsterDirector.
  EXPECT_NEAR(TrapAt("/Rocket").FlyingTime(), 1, 1e-4);
  EXPECT_NEAR(TrapAt("/Rocket").FlyingHeight(), 1.7, 1e-4);
}

TEST_F(TrapTest, ThePlayersRocketWithNobodyToAimAtCutsACraterTwoCellsAheadAndHarmsNobody) {
  // The player stands at the origin facing +z; the nearest ground piece to two cells ahead.
  LoadLevel(RocketWorld({GroundPiece("Piece", Vec3(0.5f, 0, 2.5f)), GroundPiece("Behind", Vec3(0, 0, -2))}));
  Trap& rocket = TrapAt("/Rocket");
  rocket.UsingBy(GetPlayer());
  // An ASSERT, because the next check dereferences the optional.
  ASSERT_TRUE(rocket.CraterPoint().has_value());
  ExpectNear(*rocket.CraterPoint(), Vec3(0.5f, 0, 2.5f));
  EXPECT_EQ(LastTraced("rocket")["target"], "crater");
  EXPECT_FLOAT_EQ(rocket.FlyingTime(), 1.5f);
  // 120 frames are 2 s, enough for the 1.5 s flight with some to spare.
  ASSERT_TRUE(StepUntil([&] { return !rocket.IsFlying(); }, 120));
  EXPECT_LT(glm::length(Object("/Rocket").GetNode().Position() - Vec3(0.5f, 0, 2.5f)), 0.2f);
  StepSeconds(0.15);
  EXPECT_TRUE(Active("/Rocket/BoomClipper"));
  StepSeconds(1);
  EXPECT_FALSE(PlayerPushed());
  EXPECT_TRUE(GetPlayer().IsAlive);
}

TEST_F(TrapTest, ARivalsRocketFliesToThePlayerWhenNoOtherRivalIsLeftAndToTheRivalOnATie) {
  LoadLevel(RocketWorld({Rival("User", kTrapAt + Vec3(1, 0, 0)), RivalDirector()}));
  TrapAt("/Rocket").UsingBy(RivalAt("/User"));
  // The user stands 1 unit from the rocket and the player 20, so the user is left out of the
  // search rather than beaten on distance.
  EXPECT_EQ(TrapAt("/Rocket").FlyingTarget(), &Object("/Player").GetNode());
  // The log says that the rocket starts looking for the nearest enemy; the second line, with that
  // enemy's number, appears only when a rival is found.
  EXPECT_EQ(LogCount("Ракета начинает искать ближайшего врага"), 1);
  EXPECT_EQ(LogCount("Номер ближайшего врага"), 0);
  StepSeconds(1.6);
  EXPECT_TRUE(PlayerPushed());

  LoadLevel(
      RocketWorld({Rival("User", kTrapAt + Vec3(1, 0, 0)), Rival("Other", kTrapAt + Vec3(0, 0, 6)), RivalDirector()}));
  // Puts the player 6 units from the rocket, exactly as far as Other on the opposite side, to make
  // the tie.
  MovePlayer(kTrapAt + Vec3(0, 0, -6));
  TrapAt("/Rocket").UsingBy(RivalAt("/User"));
  EXPECT_EQ(TrapAt("/Rocket").TargetCharacter(), &RivalAt("/Other"));
  // The number counts from zero with the user included: User is 0 and Other is 1.
  EXPECT_EQ(LogCount("Номер ближайшего врага: 1, его имя Other"), 1);
  EXPECT_FLOAT_EQ(TrapAt("/Rocket").FlyingHeight(), 4);
}

}  // namespace
}  // namespace tc
