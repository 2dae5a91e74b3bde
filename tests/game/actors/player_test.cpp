// The player: movement and the tool, contacts with the world, fights by level, damage, pushes
// and death, and the level's effect on size, reach and badge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_3d.h"
#include "engine/render/virtual_camera.h"
#include "game/actors/enemy.h"
#include "game/camera/camera_control.h"
#include "game/flow/game_controller.h"
#include "game/ui/game_ui.h"
#include "game/world/key_door.h"
#include "game/world/runtime_circle_clipper.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

// The level a booster adds to the player's.
constexpr int kBoosterHealth = 3;

// A collect trigger of `tag` under a pickup.
std::string Collect(const std::string& tag) {
  // The tag is spliced between two raw strings without escaping, so it must hold no quotes or
  // backslashes. The result is one bare JSON object with no comma after it, which lets callers put
  // it last in a list of children.
  return R"({"name": "Collect", "tag": ")" + tag +
         R"(", "components": [{"type": "SphereCollider", "_isTrigger": true}]})";
}

// A key at (x, 0, 0) with its model and collect trigger.
std::string KeyAt(const std::string& name, int x) {
  // The name is used both for the object and for the absolute paths to its parts: "KeyA" at 20
  // gives position [20, 0, 0], "/KeyA/Model" and "/KeyA/Collect". The key must therefore stand at
  // the top of the scene, under a name no other object there has.
  return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 0], "components": [{"type": "Key", "_model": "/)" + name + R"(/Model", "_collectCollider": "/)" +
         name + R"(/Collect"}], "children": [{"name": "Model"}, )" + Collect("Key") + "]}";
}

// A rival, keys, a door, a trap, a booster, ground pieces, a monster of the second room and both
// directors, all well away from the player.
const nlohmann::json kWorld = nlohmann::json::parse(R"([
  {"name": "Rival", "tag": "Enemy", "position": [10, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true, "_radius": 0.3},
    {"type": "Enemy", "_keyParent": "/Rival"}],
   "children": [
    {"name": "Body", "tag": "EnemyBody", "components": [{"type": "SphereCollider", "_isTrigger": true}]},
    {"name": "Tool", "components": [{"type": "SphereCollider", "_isTrigger": true, "_radius": 0.2},
                                    {"type": "Tool", "_myEnemy": "/Rival"}]}]},
  )" + KeyAt("KeyA", 20) + ", " + KeyAt("KeyB", 25) +
                                                    ", " + KeyAt("KeyC", 15) + R"(,
  {"name": "Door", "position": [30, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true},
    {"type": "Door", "_doorContainer": "/Door/Leaf", "_waitingToCloseCollider": "/Door/Close",
     "_checkToOpenCollider": "/Door"}],
   "children": [{"name": "Leaf"}, {"name": "Close", "tag": "CloseDoor", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]},
  {"name": "Trap", "position": [35, 0, 0], "components": [
    {"type": "Trap", "_type": "Frost", "_radius": 1, "_collectCollider": "/Trap/Collect"}],
   "children": [)" + Collect("Trap") + R"(]},
  {"name": "Booster", "position": [40, 0, 0], "components": [
    {"type": "Booster", "_health": )" + std::to_string(kBoosterHealth) +
                                                    R"(, "_collectCollider": "/Booster/Collect"}],
   "children": [)" + Collect("Booster") + R"(]},
  {"name": "Piece1", "tag": "TerrainHelpPart", "position": [45, 0, 0], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
  {"name": "Piece2", "tag": "TerrainHelpPart", "position": [46, 0, 0], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
  {"name": "Piece3", "tag": "TerrainHelpPart", "position": [47, 0, 0], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
  {"name": "Beast", "tag": "Monster", "position": [60, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "Monster", "CurrentRoomNumber": 2}]},
  {"name": "Rivals", "components": [{"type": "EnemyController"}]},
  {"name": "Monsters", "components": [{"type": "MonsterController"}]}
])");

// Runs the player in the test level with the objects above added. Most contacts are made by
// calling the trigger handlers directly, which leaves the objects far apart and the timing to the
// test; the parameterised fights move the rival and let the physics find the contact instead.
class PlayerTest : public PlayFixture {
 protected:
  void StartLevel(bool launched = false) {
    // The tests that count the publisher's levelFinished entries all ask for the launched variant,
    // as do the fights.
    if (launched) {
      Launch(kWorld);
    } else {
      LoadLevel(kWorld);
    }
    // Past the haptic gate's first half second and the camera's first two seconds.
    StepSeconds(2.1);
  }
  // Kept apart from StartLevel so that a test can look at the player while control has not begun
  // yet.
  void StartPlay() { GameController::Instance->StartControl(); }
  // A contact of the player with the collider on `path`, as the physics step reports it.
  void Touch(const std::string& path) { GetPlayer().OnTriggerEnter(*Object(path).GetComponent<Collider>()); }
  Enemy& Rival() { return Get<Enemy>("/Rival"); }
  Animator& PlayerAnimator() { return Get<Animator>("/Player"); }
  Node& Body() { return Object("/Player").GetNode(); }
  Node& ToolNode() { return Object("/Player/Model/Tool").GetNode(); }
  // Reads the screen's own active flag, so it tells whether the screen was switched on, not
  // whether some animation of it has ended.
  bool LoseScreenShown() { return Object("/HUD/Lose").ActiveSelf(); }
};

// Movement and the tool.

TEST_F(PlayerTest, BeforeTheFirstTouchTheBodyNeitherTurnsNorMovesAndTheToolStaysHidden) {
  // StartPlay is left out on purpose: control has not begun, and that is the state under test.
  StartLevel();
  // The body faces 90 degrees while the command below asks for heading 0, so a turn wrongly let
  // through would show in the angle.
  Body().SetEulerAngles(Vec3(0, 90, 0));
  GetPlayer().MovePlayer(Vec3(0, 1, 0));
  StepSeconds(0.5);
  EXPECT_NEAR(Body().EulerAngles().y, 90, 1e-3);
  ExpectNear(Body().Position(), Vec3(0));
  ExpectNear(ToolNode().LocalScale(), Vec3(0));
}

TEST_F(PlayerTest, AMovementCommandSetsTheHeadingAndFullSpeedAlongTheCurrentOne) {
  StartLevel();
  StartPlay();
  Body().SetEulerAngles(Vec3(0, 90, 0));
  // The input is a thousandth long, yet the speed expected below is the full one: the vector's
  // direction counts here, not its length.
  GetPlayer().MovePlayer(Vec3(0, 0.001f, 0));
  // No frame has run since the command. The wanted heading is already 0 while the body still faces
  // 90, which is why the velocity checked next points along +x and not along the new heading.
  EXPECT_NEAR(GetPlayer().TargetAngleY(), 0, 1e-3);
  EXPECT_NEAR(Body().EulerAngles().y, 90, 1e-3);
  // The speed × 0.02 s × 1, along +x where the body faces.
  ExpectNear(GetPlayer()._rigidbody->Velocity(), Vec3(kPlayerMovementSpeed * 0.02f, 0, 0));
  EXPECT_TRUE(PlayerAnimator().GetBool("Walk"));
  Step();
  // The first frame closes 27 of the 90 degrees, three tenths of the way. If later frames close
  // the same share of what is left, 40 more leave 63 × 0.7^40, about 0.00004 degrees, well inside
  // the tolerance below.
  EXPECT_NEAR(Body().EulerAngles().y, 63, 1e-2);
  Step(40);
  EXPECT_NEAR(Body().EulerAngles().y, 0, 1e-2);
  // Lifting the finger leaves the velocity to the body's drag.
  GetPlayer().MovePlayer(Vec3(1, 0, 0));
  // Control ends right after the command, with no frame between them, so drag has had no time to
  // act and the speed must still be there.
  GameController::Instance->FinishControl();
  EXPECT_EQ(GetPlayer().State, States::Idle);
  EXPECT_GT(glm::length(GetPlayer()._rigidbody->Velocity()), 4);
}

TEST_F(PlayerTest, TheToolShowsWhileCuttingAndVanishesAfterAPause) {
  StartLevel();
  StartPlay();
  StepSeconds(0.5);
  ExpectNear(ToolNode().LocalScale(), Vec3(0));
  // A touched piece switches itself off. Turning it on again after each contact lets one piece
  // stand for a strip of ground being cut for 30 frames in a row.
  for (int frame = 0; frame < 30; ++frame) {
    GetPlayer().OnTriggerEnter(*Object("/Piece1").GetComponent<Collider>());
    Object("/Piece1").SetActive(true);
    Step();
  }
  EXPECT_TRUE(GetPlayer().IsToolShowed());
  ExpectNear(ToolNode().LocalScale(), Vec3(kPlayerToolScale));
  EXPECT_TRUE(PlayerAnimator().GetBool("Push"));
  EXPECT_FLOAT_EQ(GetPlayer().MoveSpeedKoef, 0.5f);
  // At 0.35 s after the last piece the slowdown and the push animation are over. The tool gets
  // longer: it is checked for having vanished 0.3 s later, at 0.65 s.
  StepSeconds(0.35);
  EXPECT_FLOAT_EQ(GetPlayer().MoveSpeedKoef, 1);
  EXPECT_FALSE(PlayerAnimator().GetBool("Push"));
  StepSeconds(0.3);
  ExpectNear(ToolNode().LocalScale(), Vec3(0));
}

// Contacts.

TEST_F(PlayerTest, GroundPiecesSlowByToolLevelAndPulseAtMostTwiceASecond) {
  StartLevel();
  Touch("/Piece1");
  EXPECT_FLOAT_EQ(GetPlayer().MoveSpeedKoef, 0.5f);
  EXPECT_FALSE(Object("/Piece1").ActiveSelf());
  // A better tool slows the player less: the same kind of piece gives 0.5 before this call and 0.9
  // after it.
  GetPlayer().SetToolLevel(2);
  Touch("/Piece2");
  EXPECT_FLOAT_EQ(GetPlayer().MoveSpeedKoef, 0.9f);
  Step(10);
  Touch("/Piece3");
  // Three pieces have been touched by now, but the second and third came too soon after the first
  // pulse, so the count stays at 1.
  EXPECT_EQ(Pulses("medium"), 1);
  StepSeconds(0.5);
  // The third piece was used up by the contact above. The handler is called directly, so it can
  // serve again without being switched back on.
  Touch("/Piece3");
  EXPECT_EQ(Pulses("medium"), 2);
}

TEST_F(PlayerTest, AKeyIsCarriedAndASecondOneLeftLying) {
  StartLevel();
  Node& model = Object("/KeyA/Model").GetNode();
  Touch("/KeyA/Collect");
  EXPECT_TRUE(GetPlayer().HasKey);
  // Losing its tag keeps the trigger from being taken for a key again. The second key, refused
  // because the hand is full, keeps its tag and its model and so stays available to others.
  EXPECT_EQ(Object("/KeyA/Collect").Tag(), "Untagged");
  EXPECT_EQ(model.Parent(), &Object("/Player/Model/KeyHolder").GetNode());
  EXPECT_EQ(GetPlayer().GetKeyTransform(), &model);
  Touch("/KeyB/Collect");
  EXPECT_EQ(Object("/KeyB/Collect").Tag(), "Key");
  EXPECT_EQ(Object("/KeyB/Model").GetNode().Parent(), &Object("/KeyB").GetNode());
  EXPECT_EQ(Traced("key").size(), 1u);
  // The model changes parent at once but travels to the holder over the next frames; its local
  // position reaches zero within 0.35 s.
  StepSeconds(0.35);
  ExpectNear(model.LocalPosition(), Vec3(0));
}

TEST_F(PlayerTest, HandingTheKeyInAdvancesTheRoomOnceAndWakesTheNextRoom) {
  StartLevel();
  // Without a key the contact is logged and nothing else: the room stays 1.
  Touch("/Door/Close");
  EXPECT_EQ(GetPlayer().Room(), 1);
  Node& key = Object("/KeyA/Model").GetNode();
  Touch("/KeyA/Collect");
  // The door opens for the player and has its key from then on.
  Door& door = Get<Door>("/Door");
  // Here the roles are swapped: the door's own handler receives the player's collider. This has to
  // come before the closing contacts, because it is the step that takes the key out of the
  // player's hand.
  door.OnTriggerEnter(*Object("/Player").GetComponent<Collider>());
  ASSERT_TRUE(door.IsOpenedBy(GetPlayer()));
  EXPECT_EQ(key.Parent(), nullptr) << "in the keyhole, out of the player's hand";
  // The first of these two contacts moves the player to room 2 and uses up the key. The second
  // finds no key and must not move it on to room 3.
  Touch("/Door/Close");
  Touch("/Door/Close");
  EXPECT_EQ(GetPlayer().Room(), 2);
  EXPECT_FALSE(GetPlayer().HasKey);
  EXPECT_FALSE(door.IsOpened()) << "closed behind the player";
  std::vector<nlohmann::json> rooms = Traced("room");
  ASSERT_EQ(rooms.size(), 1u);
  EXPECT_EQ(rooms[0]["who"], "Player");
  EXPECT_EQ(rooms[0]["room"], 2);
  // The monster director woke the second room.
  std::vector<nlohmann::json> monsters = Traced("monster");
  // One entry is enough to show the wake-up, since Beast is the level's one monster and belongs to
  // room 2.
  ASSERT_EQ(monsters.size(), 1u);
  EXPECT_EQ(monsters[0]["who"], "Beast");
  EXPECT_EQ(monsters[0]["state"], "taunt");
  // Three contacts in all: one before the key and two after it. The log counts each, though the
  // room advanced once.
  EXPECT_EQ(LogCount("Triggered to close the door"), 3);
}

TEST_F(PlayerTest, TrapsAndBoostersAreUsedOnce) {
  StartLevel();
  Touch("/Trap/Collect");
  // The second contact follows with no frame between, so the pickup must be marked as used inside
  // the first call and not by a later update.
  Touch("/Trap/Collect");
  Touch("/Booster/Collect");
  Touch("/Booster/Collect");
  std::vector<nlohmann::json> traps = Traced("trap");
  ASSERT_EQ(traps.size(), 1u);
  EXPECT_EQ(traps[0]["who"], "Player");
  // The trap goes off at x = 35 with radius 1, while the rival stands at 10 and the monster at 60,
  // so the list of those hit is empty.
  EXPECT_EQ(traps[0]["hit"], nlohmann::json::array());
  EXPECT_EQ(Traced("booster").size(), 1u);
  // From level 1.
  EXPECT_EQ(GetPlayer().Level(), 1 + kBoosterHealth);
}

TEST_F(PlayerTest, BumpingARivalsBodyReadiesTheToolAndClearsFightHitLater) {
  StartLevel();
  // Switched off first, so that the check after the contact proves the bump itself turned the tool
  // on.
  ToolNode().GetGameObject().SetActive(false);
  Touch("/Rival/Body");
  EXPECT_TRUE(ToolNode().GetGameObject().ActiveSelf());
  PlayerAnimator().SetBool("FightHit", true);
  // The bumps come at 0 and 0.6 s. The flag must be gone at 1.3 s and, set again at that moment,
  // gone once more at 1.9 s: at most 1.3 s after each bump, so the second one brings a clearing of
  // its own.
  StepSeconds(0.6);
  Touch("/Rival/Body");
  StepSeconds(0.7);
  EXPECT_FALSE(PlayerAnimator().GetBool("FightHit"));
  PlayerAnimator().SetBool("FightHit", true);
  StepSeconds(0.6);
  EXPECT_FALSE(PlayerAnimator().GetBool("FightHit"));
}

TEST_F(PlayerTest, ADeadPlayersContactsChangeNothing) {
  StartLevel();
  // The player starts at level 1, so damage of 5 kills it at once.
  GetPlayer().GetDamage(TrapTypes::Frost, 5, Vec3(0));
  ASSERT_FALSE(GetPlayer().IsAlive);
  Touch("/KeyA/Collect");
  Touch("/Piece1");
  EXPECT_FALSE(GetPlayer().HasKey);
  EXPECT_TRUE(Object("/Piece1").ActiveSelf());
}

// Fights.

struct FightCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  int playerLevel;
  int rivalLevel;
  bool rivalHasKey;
  bool playerWins;
};

// Both tests below run the same table, one for each side's tool making the contact. The outcome
// must follow from the levels alone, whoever touches whom.
class Fights : public PlayerTest, public testing::WithParamInterface<FightCase> {
 protected:
  void Prepare() {
    const FightCase& c = GetParam();
    StartLevel(true);
    StartPlay();
    GetPlayer().SetLevel(c.playerLevel);
    Rival().SetLevel(c.rivalLevel);
    // The node is taken before the pickup, because a carried model changes parent and the path
    // under /KeyC would no longer lead to it.
    _rivalsKey = &Object("/KeyC/Model").GetNode();
    if (c.rivalHasKey) Rival().OnTriggerEnter(*Object("/KeyC/Collect").GetComponent<Collider>());
    ASSERT_EQ(Rival().HasKey, c.rivalHasKey);
  }
  void ExpectOutcome() {
    const FightCase& c = GetParam();
    std::vector<nlohmann::json> fights = Traced("fight");
    // The contact lasts several frames and may involve more than one pair of colliders, yet it has
    // to count as a single fight.
    ASSERT_EQ(fights.size(), 1u);
    EXPECT_EQ(fights[0]["winner"], c.playerWins ? "Player" : "Rival");
    EXPECT_EQ(fights[0]["loser"], c.playerWins ? "Rival" : "Player");
    EXPECT_EQ(GetPlayer().IsPushed(), !c.playerWins);
    EXPECT_EQ(Rival().IsPushed(), c.playerWins);
    // The remaining checks are about what a winning player gains, so a lost fight ends here.
    if (!c.playerWins) return;
    EXPECT_EQ(LogCount("Игрок толкнул врага " + std::to_string(c.rivalLevel) + " уровня"), 1);
    EXPECT_EQ(GetPlayer().HasKey, c.rivalHasKey);
    EXPECT_FALSE(Rival().HasKey);
    // Winning gives no levels; the key, if the rival had one, is the whole prize.
    EXPECT_EQ(GetPlayer().Level(), c.playerLevel);
    if (!c.rivalHasKey) return;
    Node& key = *_rivalsKey;
    EXPECT_EQ(GetPlayer().GetKeyTransform(), &key);
    EXPECT_EQ(key.Parent(), &Object("/Player/Model/KeyHolder").GetNode());
    StepSeconds(0.35);
    ExpectNear(key.LocalPosition(), Vec3(0));
  }

  // Points into the loaded scene and is not owned; set by Prepare, so it is null until that has
  // run.
  Node* _rivalsKey = nullptr;
};

TEST_P(Fights, ThePlayersToolTouchingTheRival) {
  Prepare();
  // The rival steps into the player's tool hitbox.
  Object("/Rival").GetNode().SetPosition(ToolNode().Position());
  // The contact comes from the physics step here, not from a direct call, so a few frames must
  // pass before the outcome is read.
  Step(3);
  ExpectOutcome();
}

TEST_P(Fights, TheRivalsToolTouchingThePlayer) {
  Prepare();
  // Its tool reaches the player's body, its own body well clear of the player's tool.
  Object("/Rival").GetNode().SetPosition(Vec3(0, 0, -1.2f));
  // Set after the rival's own position: the tool is its child, and moving the rival later would
  // carry the tool along.
  Object("/Rival/Tool").GetNode().SetPosition(Vec3(0, 0, -0.6f));
  Step(3);
  ExpectOutcome();
}

// Equal levels go to the player, a higher rival wins, and a beaten rival's key changes hands.
INSTANTIATE_TEST_SUITE_P(Cases, Fights,
                         testing::Values(FightCase{"FourAgainstFour", 4, 4, false, true},
                                         FightCase{"ThreeAgainstFive", 3, 5, false, false},
                                         FightCase{"FiveAgainstTwoWithAKey", 5, 2, true, true}),
                         [](const testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AStrongerRivalsPushKillsThePlayerAndTheLoseScreenFollows) {
  StartLevel(true);
  StartPlay();
  GetPlayer().SetLevel(3);
  Rival().SetLevel(5);
  GetPlayer().FightWithEnemy(&Rival());
  // Taken before any frame runs, so both delays below count from the push: death at 0.5 s and the
  // lose screen at 1.5 s, one second after death.
  double pushedAt = Now();
  ASSERT_TRUE(StepUntil([&] { return !GetPlayer().IsAlive; }, 60));
  EXPECT_NEAR(Now() - pushedAt, 0.5, 0.02);
  ASSERT_TRUE(StepUntil([&] { return LoseScreenShown(); }, 90));
  EXPECT_NEAR(Now() - pushedAt, 1.5, 0.02);
  EXPECT_EQ(JournalCount("publisher", "levelFinished"), 1);
}

TEST_F(PlayerTest, FightsWithAbsentOrDeadRivalsDoNothing) {
  StartLevel();
  GetPlayer().FightWithEnemy(nullptr);
  Rival().IsAlive = false;
  GetPlayer().FightWithEnemy(&Rival());
  EXPECT_FALSE(Rival().IsPushed());
  EXPECT_TRUE(Traced("fight").empty());
  EXPECT_EQ(LogCount("Игрок толкнул"), 0);
}

// Damage, pushes, death.

struct DamageCase {
  const char* name;
  int damage;
  // Never below zero: 7 damage at level 5 leaves 0, not -2.
  int levelAfter;
  bool dies;
};

class Damage : public PlayerTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, CostsLevelsDownToZeroWhereThePlayerDies) {
  const DamageCase& c = GetParam();
  StartLevel(true);
  StartPlay();
  GetPlayer().SetLevel(5);
  // The damage comes from behind, at z = -1, so a knock-back away from it goes along +z.
  GetPlayer().GetDamage(TrapTypes::Light, c.damage, Vec3(0, 0, -1));
  EXPECT_EQ(GetPlayer().Level(), c.levelAfter);
  EXPECT_EQ(Get<Text3D>("/Badge/Number").Text(), std::to_string(c.levelAfter));
  EXPECT_EQ(GetPlayer().IsAlive, !c.dies);
  // Dead or not, a light pulse and a shake.
  EXPECT_EQ(Pulses("light"), 1);
  EXPECT_EQ(Pulses("failure"), c.dies ? 1 : 0);
  Step(3);
  EXPECT_GT(Get<VirtualCamera>("/CameraRig").AmplitudeGain(), 0);
  // A little more than the second that passes between death and the lose screen.
  StepSeconds(1.1);
  EXPECT_EQ(LoseScreenShown(), c.dies);
  if (c.dies) {
    // Knocked 2.1 away from the damage, along +z.
    ExpectNear(Body().Position(), Vec3(0, 0, 2.1f));
    EXPECT_EQ(JournalCount("publisher", "levelFinished"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Damage,
                         testing::Values(DamageCase{"ThreeAtFive", 3, 2, false}, DamageCase{"FiveAtFive", 5, 0, true},
                                         DamageCase{"SevenAtFive", 7, 0, true}),
                         [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, LevelZeroLeavesSizeClipperAndCameraAsTheyWere) {
  StartLevel();
  // Level 6 gives a size factor of 1.1, so a fall back to the starting size at level 0 would be
  // noticed.
  GetPlayer().SetLevel(6);
  StepSeconds(0.4);
  Vec3 scale = Object("/Player/Model").GetNode().LocalScale();
  float radius = Get<RuntimeCircleClipper>("/Player/Clipper").radius;
  GetPlayer().SetLevel(0);
  StepSeconds(0.4);
  ExpectNear(Object("/Player/Model").GetNode().LocalScale(), scale);
  EXPECT_FLOAT_EQ(Get<RuntimeCircleClipper>("/Player/Clipper").radius, radius);
  // The number is the one thing here that still follows the level down to zero.
  EXPECT_EQ(Get<Text3D>("/Badge/Number").Text(), "0");
}

TEST_F(PlayerTest, TwoPushesInHalfASecondOnlyTheFirstCounts) {
  StartLevel(true);
  StartPlay();
  GetPlayer().GetPushed(Vec3(-1, 0, 0));
  EXPECT_TRUE(PlayerAnimator().GetBool("Damage"));
  EXPECT_FALSE(GameUI::Instance->IsMovingPlayer());
  StepSeconds(0.25);
  // This source lies at +z, so a push that counted would also throw the body towards -z and add a
  // second medium pulse.
  GetPlayer().GetPushed(Vec3(0, 0, 5));
  EXPECT_EQ(Pulses("medium"), 1);
  StepSeconds(0.3);
  // 0.55 s after the first push and 0.3 s after the second: the player is dead on the first one's
  // schedule, which the second has not restarted.
  EXPECT_FALSE(GetPlayer().IsAlive);
  StepSeconds(0.2);
  // Knocked 2.3 away from the first source only; the death that follows has no direction.
  ExpectNear(Body().Position(), Vec3(2.3f, 0, 0));
  ExpectNear(Object("/Player/Model").GetNode().LocalScale(), Vec3(1));
  EXPECT_EQ(Pulses("failure"), 1);
  StepSeconds(1);
  ExpectNear(Object("/Badge/Number").GetNode().LocalScale(), Vec3(0));
  EXPECT_EQ(JournalCount("publisher", "levelFinished"), 1);
  // Two values are accepted, so the test does not depend on which of them the death chose.
  EXPECT_GE(PlayerAnimator().GetInteger("Death"), 1);
  EXPECT_LE(PlayerAnimator().GetInteger("Death"), 2);
  // Death doubles the radius the player had at level 1, which is the base plus 0.02 as in the
  // level table below.
  EXPECT_FLOAT_EQ(Get<RuntimeCircleClipper>("/Player/Clipper").radius, 2 * (kPlayerClipperRadius + 0.02f));
}

TEST_F(PlayerTest, APushFromStraightAboveOrFromThePlayersOwnPlaceBarelyMovesIt) {
  StartLevel();
  // Straight above, the source has no horizontal distance from the player, so there is no
  // direction to push in. Normalising such a zero vector would give NaN, hence the explicit check
  // at the end.
  GetPlayer().GetPushed(Vec3(0, 10, 0));
  StepSeconds(0.5);
  ExpectNear(Body().Position(), Vec3(0));
  EXPECT_FALSE(GetPlayer().IsAlive);
  for (float v : {Body().Position().x, Body().Position().z}) EXPECT_FALSE(std::isnan(v));
}

// Level scaling.

struct LevelCase {
  int level;
  // Grows by 0.02 a level from 1 at level 1: level 11 gives 1 + 10 × 0.02 = 1.2.
  float sizeFactor;
  // Added to the base radius, 0.02 for each level with the first included: level 11 gives 0.22.
  float clipperExtra;
  // Added to the base height, 0.27 for each level above the first: level 11 gives 10 × 0.27 = 2.7.
  float badgeExtra;
};

class LevelScaling : public PlayerTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(LevelScaling, SizeClipperAndBadgeFollowTheLevel) {
  const LevelCase& c = GetParam();
  StartLevel();
  // The row for level 1 sets the level the player already has, and the swelling is expected there
  // too.
  GetPlayer().SetLevel(c.level);
  // The model swells 10 % above its new size first.
  Step(12);
  EXPECT_GT(Object("/Player/Model").GetNode().LocalScale().x, c.sizeFactor * 1.05f);
  StepSeconds(0.35);
  ExpectNear(Object("/Player/Model").GetNode().LocalScale(), Vec3(c.sizeFactor));
  EXPECT_NEAR(Get<RuntimeCircleClipper>("/Player/Clipper").radius, kPlayerClipperRadius + c.clipperExtra, 1e-4);
  // The badge is a separate object and not a child of the player, so its height is taken as a
  // difference from the body.
  EXPECT_NEAR(Object("/Badge").GetNode().Position().y - Body().Position().y, kPlayerBadgeHeight + c.badgeExtra, 1e-3);
  EXPECT_EQ(Get<Text3D>("/Badge/Number").Text(), std::to_string(c.level));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelScaling,
                         testing::Values(LevelCase{1, 1.0f, 0.02f, 0}, LevelCase{2, 1.02f, 0.04f, 0.27f},
                                         LevelCase{11, 1.2f, 0.22f, 2.7f}, LevelCase{51, 2.0f, 1.02f, 13.5f}),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                           // The names come from the level, so no two rows may share one.
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(PlayerTest, QuickLevelChangesEndAtTheLastSize) {
  StartLevel();
  GetPlayer().SetLevel(5);
  // Short enough to catch the first size change still under way. The end must be level 11's 1.2,
  // not level 5's 1.08 or a mix of the two.
  StepSeconds(0.1);
  GetPlayer().SetLevel(11);
  StepSeconds(0.5);
  ExpectNear(Object("/Player/Model").GetNode().LocalScale(), Vec3(1.2f));
}

TEST_F(PlayerTest, AnInactiveBadgeIgnoresLevelChanges) {
  StartLevel();
  Object("/Badge").SetActive(false);
  GetPlayer().SetLevel(9);
  // Still the starting level's text, although the player itself is now at level 9.
  EXPECT_EQ(Get<Text3D>("/Badge/Number").Text(), "1");
}

TEST_F(PlayerTest, AnUpgradeWhileTheToolIsHiddenGrowsItFromNothing) {
  StartLevel();
  // Nothing has been cut, so the tool is at scale zero; the upgrade alone has to bring it up to
  // 0.1.
  GetPlayer().SetToolLevel(1);
  StepSeconds(0.35);
  ExpectNear(ToolNode().LocalScale(), Vec3(0.1f));
  EXPECT_EQ(GetPlayer().ToolLevel(), 1);
}

}  // namespace
}  // namespace tc
