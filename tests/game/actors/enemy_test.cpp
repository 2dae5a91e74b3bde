// The rival bot: its size and reach by level, digging, keys, its wandering cycle, fights by level
// against rivals and the player, pushes, damage and death, and the badge that tells the player
// whether it can win a fight.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/text_3d.h"
#include "game/actors/player_level.h"
#include "game/flow/game_controller.h"
#include "game/ui/game_ui.h"
#include "game/world/key_door.h"
#include "game/world/runtime_circle_clipper.h"
#include "tests/game/actors/rival_fixture.h"

namespace tc {
namespace {

class EnemyTest : public RivalFixture {
 protected:
  // Rivals A and B side by side at levels `a` and `b`, two keys, a ground piece and a director
  // whose first room has one wandering point and one door point.
  void StartLevel(int a = 3, int b = 5, float speed = 4, const nlohmann::json& more = nlohmann::json::array()) {
    nlohmann::json extra = NavigationFloor();
    for (const nlohmann::json& object : more) extra.push_back(object);
    extra.push_back(RivalObject({"A", Vec3(10, 0, 0), a, speed}));
    extra.push_back(RivalObject({"B", Vec3(12, 0, 0), b, speed}));
    extra.push_back(KeyObject("Key1", Vec3(-10, 0, 10)));
    extra.push_back(KeyObject("Key2", Vec3(-12, 0, 12)));
    extra.push_back({{"name", "Piece"},
                     {"tag", "TerrainHelpPart"},
                     {"position", {25, 0, 25}},
                     {"components", {{{"type", "SphereCollider"}, {"_isTrigger", true}}}}});
    extra.push_back(Points("Wander", {Vec3(10, 0, 20)}));
    extra.push_back(Points("Doors", {Vec3(-20, 0, 20)}));
    extra.push_back(Points("Far", {Vec3(-20, 0, -20)}));
    extra.push_back({{"name", "Rivals"},
                     {"components",
                      {{{"type", "EnemyController"},
                        {"FirstRoomTargets", PointPaths("Wander", 1)},
                        {"FirstDoors", PointPaths("Doors", 1)}}}}});
    LoadLevel(extra);
    StepSeconds(1.1);
  }
  void Touch(const std::string& rival, const std::string& path) {
    Rival(rival).OnTriggerEnter(*Object(path).GetComponent<Collider>());
  }
  NavAgent& Agent(const std::string& rival) { return Get<NavAgent>("/" + rival); }
  Node& Model(const std::string& rival) { return Object("/" + rival + "/Model").GetNode(); }
};

TEST_F(EnemyTest, TheLevelSetsSizeAndReachAndLevelZeroStillRunsTheSetter) {
  struct Case {
    int level;
    float scale;
    float radius;
  };
  const Case cases[] = {{1, 1.0f, 0.62f}, {11, 1.2f, 0.82f}, {0, 0.98f, 0.6f}};
  StartLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Rival("A").SetLevel(c.level);
    StepSeconds(0.18);
    // The overshoot first.
    EXPECT_GT(Model("A").LocalScale().x, c.scale * 1.05f);
    StepSeconds(0.4);
    ExpectNear(Model("A").LocalScale(), Vec3(c.scale));
    EXPECT_NEAR(Get<RuntimeCircleClipper>("/A/Clipper").radius, c.radius, 1e-4);
  }
}

TEST_F(EnemyTest, TheBadgeShowsWhetherThePlayerCanBeatTheRival) {
  StartLevel(1, 2);
  auto tint = [&](const std::string& rival) { return Get<Text3D>("/" + rival + "Badge/Number").GetColor(); };
  auto beatable = [](Color c) { return c.g > c.r; };
  // The player starts at 1: a tie goes to the player, a level more does not.
  EXPECT_TRUE(beatable(tint("A")));
  EXPECT_FALSE(beatable(tint("B")));
  Player::Instance->SetLevel(3);
  Step();
  EXPECT_TRUE(beatable(tint("B")));
  Rival("A").SetLevel(4);
  Step();
  EXPECT_FALSE(beatable(tint("A")));
}

TEST_F(EnemyTest, BadgesSideBySideStepApartAndALevelChangeFloatsUpItsSignInItsColour) {
  StartLevel(1, 2);
  auto badgeX = [&](const std::string& rival) { return Object("/" + rival + "Badge").GetNode().Position().x; };
  // Two units apart, the numbers stand clear; half a unit apart, the badges step aside.
  EXPECT_NEAR(badgeX("B") - badgeX("A"), 2, 0.01);
  RivalNode("B").SetPosition(RivalNode("A").Position() + Vec3(0.5f, 0, 0));
  Step(2);
  EXPECT_GE(badgeX("B") - badgeX("A"), PlayerLevel::kBadgeGap - 0.01);

  Rival("A").SetLevel(3);
  GameObject* gain = GetEngine().Find("/ABadgeChange");
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->GetComponent<Text3D>()->Text(), "+2");
  Color green = gain->GetComponent<Text3D>()->GetColor();
  EXPECT_GT(green.g, green.r);
  float startY = gain->GetNode().Position().y;
  StepSeconds(0.5);
  EXPECT_GT(gain->GetNode().Position().y, startY);
  StepSeconds(0.6);
  EXPECT_EQ(GetEngine().Find("/ABadgeChange"), nullptr);

  Rival("A").SetLevel(2);
  GameObject* loss = GetEngine().Find("/ABadgeChange");
  ASSERT_NE(loss, nullptr);
  EXPECT_EQ(loss->GetComponent<Text3D>()->Text(), "-1");
  Color red = loss->GetComponent<Text3D>()->GetColor();
  EXPECT_GT(red.r, red.g);
}

TEST_F(EnemyTest, AGroundPieceHalvesTheSpeedUntilHalfASecondAfterTheLastAndAKeyRunMultipliesBoth) {
  StartLevel();
  for (float koef : {1.0f, 1.5f}) {
    SCOPED_TRACE(koef);
    if (koef > 1) Rival("A").RunToKey();
    Touch("A", "/Piece");
    EXPECT_FALSE(Object("/Piece").ActiveSelf());
    EXPECT_FLOAT_EQ(Agent("A").Speed(), 2 * koef);
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(Agent("A").Speed(), 2 * koef);
    StepSeconds(0.15);
    EXPECT_FLOAT_EQ(Agent("A").Speed(), 4 * koef);
    Object("/Piece").SetActive(true);
  }
}

TEST_F(EnemyTest, ARivalCarriesTheFirstKeyItTouchesAndPassesTheNextOneBy) {
  StartLevel();
  Node& model = Object("/Key1/Model").GetNode();
  Touch("A", "/Key1/Collect");
  EXPECT_TRUE(Rival("A").HasKey);
  EXPECT_FALSE(Get<Key>("/Key1").CanBeTaken());
  EXPECT_EQ(Rival("A").GetKeyTransform(), &model);
  EXPECT_EQ(model.Parent(), &Object("/A/Model/KeyHolder").GetNode());
  EXPECT_TRUE(Object("/Key1/Collect").CompareTag("Untagged"));

  Touch("A", "/Key2/Collect");
  EXPECT_TRUE(Get<Key>("/Key2").CanBeTaken());
  EXPECT_TRUE(Object("/Key2/Collect").CompareTag("Key"));
}

// Arrival is tested on the squared distance against 4: a point 1.9 away counts, one 2.1 away
// does not. A standing rival that has arrived picks its next point; one that has not keeps it.
TEST_F(EnemyTest, ArrivalCountsWithinTwoUnitsOnTheSquaredDistance) {
  for (float distance : {1.9f, 2.1f}) {
    SCOPED_TRACE(distance);
    StartLevel(3, 5, 0);
    Object("/Wander/P0").GetNode().SetPosition(RivalNode("A").Position() + Vec3(0, 0, distance));
    GameController::Instance->StartControl();
    Step();
    EXPECT_EQ(Rival("A").CurrentNavigationTarget(), &Object("/Wander/P0").GetNode());
    // From now on the room offers only a point far away.
    Director().FirstRoomTargets = {Ref<Node>(Object("/Far/P0").GetNode())};
    StepSeconds(1);
    Node* expected = distance < 2 ? &Object("/Far/P0").GetNode() : &Object("/Wander/P0").GetNode();
    EXPECT_EQ(Rival("A").CurrentNavigationTarget(), expected);
  }
}

TEST_F(EnemyTest, ARivalWithAKeyHeadsForTheDoorAndWalksThere) {
  StartLevel();
  Touch("A", "/Key1/Collect");
  GameController::Instance->StartControl();
  Step();
  EXPECT_EQ(Rival("A").CurrentNavigationTarget(), &Object("/Doors/P0").GetNode());
  EXPECT_TRUE(Get<Animator>("/A").GetBool("Walk"));
  Vec3 start = RivalNode("A").Position();
  StepSeconds(2);
  float before = glm::distance(start, Object("/Doors/P0").GetNode().Position());
  float now = glm::distance(RivalNode("A").Position(), Object("/Doors/P0").GetNode().Position());
  EXPECT_LT(now, before - 4);
}

TEST_F(EnemyTest, WhenThePlayerMovesOnARivalWithoutAKeyRunsForTheNearestKeyFaster) {
  StartLevel();
  GameController::Instance->StartControl();
  Director().PlayerMoveToNextRoom();
  EXPECT_EQ(Rival("A").CurrentNavigationTarget(), &Object("/Key1").GetNode());
  Step();
  EXPECT_FLOAT_EQ(Agent("A").Speed(), 6);
}

// Fights between rivals.

struct RivalFight {
  const char* name;
  int a;
  int b;
  // Who starts it: A's tool touches B, or B's touches A.
  bool aStarts;
};

const RivalFight kRivalFights[] = {
    {"weaker starts", 3, 5, true},
    {"stronger starts", 3, 5, false},
};

TEST_F(EnemyTest, TheStrongerRivalPushesTheWeakerAndTakesItsKeyWhicheverToolTouched) {
  for (const RivalFight& c : kRivalFights) {
    SCOPED_TRACE(c.name);
    StartLevel(c.a, c.b);
    Node& key = Object("/Key1/Model").GetNode();
    Touch("A", "/Key1/Collect");
    int logged = LogCount("Враг толкнул врага 3 уровня");
    Vec3 aStart = RivalNode("A").Position();
    if (c.aStarts) {
      Rival("A").FightWithEnemy(&Rival("B"));
    } else {
      Rival("B").FightWithEnemy(&Rival("A"));
    }
    EXPECT_TRUE(Rival("B").HasKey);
    EXPECT_FALSE(Rival("A").HasKey);
    EXPECT_EQ(Rival("B").GetKeyTransform(), &key);
    EXPECT_TRUE(Rival("A").IsPushed());
    EXPECT_FALSE(Rival("B").IsPushed());
    EXPECT_EQ(LogCount("Враг толкнул врага 3 уровня"), logged + 1);
    StepSeconds(0.4);
    // Pushed away from B, which stands 2 units to its +x.
    ExpectNear(RivalNode("A").Position(), aStart - Vec3(2.1f, 0, 0), 0.05f);
  }
}

TEST_F(EnemyTest, APushStopsAtAWallInsteadOfCarryingTheRivalThroughIt) {
  // A wall half a unit thick a unit and a half behind A, on the side it is pushed to.
  nlohmann::json wall = {{"name", "Wall"},
                         {"position", {8.25, 1, 0}},
                         {"scale", {0.5, 2, 10}},
                         {"components", {{{"type", "NavGeometry"}, {"_kind", "BlockingWall"}}}}};
  StartLevel(3, 5, 4, nlohmann::json::array({wall}));
  Rival("B").FightWithEnemy(&Rival("A"));
  StepSeconds(0.4);
  EXPECT_GT(RivalNode("A").Position().x, 8.5f);
  EXPECT_LT(RivalNode("A").Position().x, 9.8f);
}

TEST_F(EnemyTest, EqualRivalsOnlyClearTheFightFlag) {
  StartLevel(4, 4);
  Touch("A", "/Key1/Collect");
  Get<Animator>("/A").SetBool("FightHit", true);
  Rival("A").FightWithEnemy(&Rival("B"));
  EXPECT_TRUE(Rival("A").HasKey);
  EXPECT_FALSE(Rival("A").IsPushed());
  EXPECT_FALSE(Rival("B").IsPushed());
  EXPECT_FALSE(Get<Animator>("/A").GetBool("FightHit"));
}

// A push in progress is not renewed: the rival is back on its feet one second after the first.
TEST_F(EnemyTest, APushDuringAPushIsIgnored) {
  StartLevel();
  Vec3 start = RivalNode("A").Position();
  Rival("A").GetPushed(start + Vec3(1, 0, 0));
  EXPECT_FALSE(Agent("A").Enabled());
  StepSeconds(0.5);
  Rival("A").GetPushed(RivalNode("A").Position() + Vec3(0, 0, 1));
  StepSeconds(0.3);
  ExpectNear(RivalNode("A").Position(), start - Vec3(2.1f, 0, 0), 0.05f);
  EXPECT_TRUE(Get<Animator>("/A").GetBool("Damage"));
  StepSeconds(0.25);
  EXPECT_FALSE(Rival("A").IsPushed());
  EXPECT_TRUE(Agent("A").Enabled());
  EXPECT_FALSE(Get<Animator>("/A").GetBool("Damage"));
}

// Fights with the player: ties go to the player.

struct PlayerFight {
  const char* name;
  int rival;
  int player;
  bool rivalWins;
};

const PlayerFight kPlayerFights[] = {
    {"tie", 4, 4, false},
    {"player stronger", 2, 5, false},
    {"rival stronger", 5, 3, true},
};

TEST_F(EnemyTest, AgainstThePlayerTheStrongerPushesAndTakesTheKeyAndTiesGoToThePlayer) {
  for (const PlayerFight& c : kPlayerFights) {
    for (bool rivalStarts : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (rivalStarts ? ", rival's tool" : ", player's tool"));
      StartLevel(c.rival, 1);
      GameController::Instance->StartControl();
      GetPlayer().SetLevel(c.player);
      Node& playersKey = Object("/Key2/Model").GetNode();
      // The loser carries a key, for the winner to take.
      if (c.rivalWins) {
        GetPlayer().OnTriggerEnter(*Object("/Key2/Collect").GetComponent<Collider>());
        ASSERT_TRUE(GetPlayer().HasKey);
      } else {
        Touch("A", "/Key1/Collect");
      }
      rivalStarts ? Rival("A").FightWithPlayer() : GetPlayer().FightWithEnemy(&Rival("A"));
      if (c.rivalWins) {
        EXPECT_TRUE(GetPlayer().IsPushed());
        EXPECT_FALSE(GetPlayer().HasKey);
        EXPECT_EQ(Rival("A").GetKeyTransform(), &playersKey);
        StepSeconds(0.55);
        EXPECT_FALSE(GetPlayer().IsAlive);
        EXPECT_EQ(GetPlayer().GetDownfall().cause, "rival");
        EXPECT_EQ(GetPlayer().GetDownfall().by, "A");
        EXPECT_EQ(GameController::Instance->EndReason(), "pushed by A");
      } else {
        EXPECT_TRUE(Rival("A").IsPushed());
        EXPECT_FALSE(Rival("A").HasKey);
        EXPECT_TRUE(GetPlayer().HasKey);
        EXPECT_TRUE(GetPlayer().IsAlive);
      }
    }
  }
}

TEST_F(EnemyTest, AKeyHandedInAtADoorIsNotWonInAFight) {
  for (bool playerWins : {true, false}) {
    SCOPED_TRACE(playerWins ? "the player pushes the rival" : "the rival pushes the player");
    StartLevel(playerWins ? 1 : 4, 1);
    GameController::Instance->StartControl();
    GetPlayer().SetLevel(2);
    Node& keyhole = GetEngine().CreateObject("Keyhole").GetNode();
    // The loser has handed its key in at a door: it sits in the keyhole until the loser passes
    // the closing trigger, which is when its key flag clears.
    if (playerWins) {
      Touch("A", "/Key1/Collect");
      Rival("A").GetKeyTransform()->SetParent(&keyhole, true);
      GetPlayer().FightWithEnemy(&Rival("A"));
      EXPECT_FALSE(GetPlayer().HasKey);
    } else {
      GetPlayer().OnTriggerEnter(*Object("/Key2/Collect").GetComponent<Collider>());
      GetPlayer().GetKeyTransform()->SetParent(&keyhole, true);
      Rival("A").FightWithPlayer();
      EXPECT_FALSE(Rival("A").HasKey);
    }
  }
}

// Damage and death.

TEST_F(EnemyTest, DamageTakesLevelsAndAtZeroTheRivalDiesOnceAndLeavesTheRace) {
  StartLevel(3, 5);
  Rival("A").GetDamage(TrapTypes::Frost, 0, Vec3(0));
  EXPECT_EQ(Rival("A").Level(), 3);
  Rival("A").GetDamage(TrapTypes::Frost, 5, Vec3(0));
  EXPECT_EQ(Rival("A").Level(), 0);
  EXPECT_FALSE(Rival("A").IsAlive);
  EXPECT_FALSE(Object("/A").GetComponent<Collider>()->Enabled());
  EXPECT_FALSE(Object("/A/ToolHitbox").GetComponent<Collider>()->Enabled());
  EXPECT_FALSE(Agent("A").Enabled());
  int death = Get<Animator>("/A").GetInteger("Death");
  EXPECT_TRUE(death == 1 || death == 2);
  EXPECT_EQ(Director().Enemies.size(), 1u);
  // Dies once: the trace tells of one death.
  Rival("A").Death(Vec3(0));
  EXPECT_EQ(Traced("death").size(), 1u);
  // A dead rival fights no more.
  Rival("B").FightWithEnemy(&Rival("A"));
  EXPECT_FALSE(Rival("A").IsPushed());
  EXPECT_FALSE(GameController::Instance->IsDecided());
  Rival("B").GetDamage(TrapTypes::Light, 9, Vec3(0));
  EXPECT_TRUE(GameController::Instance->IsDecided());
}

// Once the level is won or lost the world holds still behind the result screen.
TEST_F(EnemyTest, OnceTheLevelIsDecidedNobodyFightsTakesAKeyLosesLevelsOrWalksOn) {
  StartLevel(5, 1);
  GameController::Instance->StartControl();
  Touch("B", "/Key2/Collect");
  ASSERT_TRUE(Rival("B").HasKey);
  GameController::Instance->Finish();
  ASSERT_TRUE(LevelIsDecided());

  Rival("A").FightWithPlayer();
  Rival("A").FightWithEnemy(&Rival("B"));
  GetPlayer().FightWithEnemy(&Rival("B"));
  EXPECT_FALSE(GetPlayer().IsPushed());
  EXPECT_FALSE(Rival("B").IsPushed());
  EXPECT_TRUE(Rival("B").HasKey);
  Touch("A", "/Key1/Collect");
  GetPlayer().OnTriggerEnter(*Object("/Key1/Collect").GetComponent<Collider>());
  EXPECT_FALSE(Rival("A").HasKey);
  EXPECT_FALSE(GetPlayer().HasKey);
  GetPlayer().GetDamage(TrapTypes::Frost, 9, Vec3(0));
  GetPlayer().GetShot(9, Vec3(0));
  Rival("A").GetDamage(TrapTypes::Bomb, 9, Vec3(0));
  GetPlayer().GetPushed(Vec3(0));
  EXPECT_TRUE(GetPlayer().IsAlive);
  EXPECT_TRUE(Rival("A").IsAlive);
  EXPECT_FALSE(GetPlayer().IsPushed());
  // The rivals stop where they stand.
  Vec3 a = RivalNode("A").Position();
  StepSeconds(1);
  EXPECT_FALSE(Agent("A").Enabled());
  ExpectNear(RivalNode("A").Position(), a, 0.01f);
}

// The game's own rival, as levels place it: each one the director finds wears its own colour.
TEST(RivalPrefab, EachRivalTheDirectorFindsWearsItsOwnSkin) {
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Sandbox", &error)) << error;
  Engine& engine = runner.GetEngine();
  std::vector<GameObject*> rivals;
  for (int i = 0; i < 3; ++i) {
    rivals.push_back(engine.Instantiate("rival"));
    ASSERT_NE(rivals.back(), nullptr);
  }
  engine.CreateObject("Rivals").AddComponent<EnemyController>();
  std::vector<const Material*> skins;
  for (GameObject* rival : rivals) {
    std::vector<SkinnedMeshRenderer*> skin = rival->GetComponentsInChildren<SkinnedMeshRenderer>();
    ASSERT_EQ(skin.size(), 1u);
    skins.push_back(skin[0]->GetSharedMaterial().get());
  }
  EXPECT_NE(skins[0], skins[1]);
  EXPECT_NE(skins[1], skins[2]);
  EXPECT_NE(skins[0], skins[2]);
}

}  // namespace
}  // namespace tc
