// Keys and doors: uncovering and taking a key, the door's opening timeline, who may close it, the
// keyhole's turns, agents through the doorway, and the player's whole way through a door.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/world/key_door.h"
#include "tests/game/play/play_fixture.h"
#include "tests/game/world/terrain_fixture.h"

namespace tc {

namespace {

// How many room lines of the trace name `who`.
int RoomLinesOf(HeadlessRunner& runner, const std::string& who) {
  int count = 0;
  for (const nlohmann::json& entry : runner.GetPlatform().Trace().Entries()) {
    if (entry.value("event", "") == "room" && entry.value("who", "") == who) ++count;
  }
  return count;
}

// `text` with every "$" replaced by `name`.
nlohmann::json Named(std::string text, const std::string& name) {
  for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$', at + name.size())) {
    text.replace(at, 1, name);
  }
  return nlohmann::json::parse(text);
}

// A buried key with every part the key switches, at (x, 0, 0).
nlohmann::json KeyObject(const std::string& name, float x) {
  nlohmann::json key = Named(R"({"name": "$", "components": [
      {"type": "SphereCollider", "_isTrigger": true, "_radius": 1.5},
      {"type": "Key", "_clipper": "/$/Clipper", "_model": "/$/Model", "_tutorialArrow": "/$/Arrow",
       "_hiderMesh": "/$/Hider", "_openCollider": "/$", "_collectCollider": "/$/Collect",
       "_idleFx": "/$/IdleFx", "_usageFx": "/$/UsageFx"}],
    "children": [
      {"name": "Model"}, {"name": "Arrow"}, {"name": "Hider"},
      {"name": "Collect", "tag": "Key", "components": [{"type": "SphereCollider", "_isTrigger": true, "_radius": 0.5}]},
      {"name": "Clipper", "active": false, "components": [{"type": "RuntimeCircleClipper"}]},
      {"name": "IdleFx", "components": [{"type": "ParticleSystem", "_looping": true}]},
      {"name": "UsageFx", "components": [{"type": "ParticleSystem"}]}]})",
                             name);
  key["position"] = {x, 0, 0};
  return key;
}

// A door across the doorway at z = 30, T = 1, opening toward +z; its Door sits on the span with
// the check trigger.
const nlohmann::json kDoor = nlohmann::json::parse(R"({"name": "Door", "position": [0, 0, 30], "children": [
  {"name": "Keyhole", "position": [0, 2.5, 0]},
  {"name": "Span", "scale": [2, 1, 1], "components": [
    {"type": "BoxCollider", "_isTrigger": true, "_center": [0, 1, -0.7], "_size": [1, 2, 0.6]},
    {"type": "NavObstacle", "_center": [0, 1, 0], "_size": [1, 2, 1]},
    {"type": "Door", "_doorContainer": "/Door/Span/Leaf", "_keyHole": "/Door/Keyhole", "_navObstacle": "/Door/Span",
     "_doorClippers": ["/Door/Span/Clipper"], "_waitingToCloseCollider": "/Door/Span/Close",
     "_checkToOpenCollider": "/Door/Span", "_openSpeedTime": 1}],
   "children": [
    {"name": "Leaf", "children": [
      {"name": "Panel", "position": [0, 1, 0], "scale": [1, 2, 0.4], "components": [{"type": "BoxCollider"}]}]},
    {"name": "Close", "tag": "CloseDoor", "components": [
      {"type": "BoxCollider", "_isTrigger": true, "_center": [0, 1, 0.75], "_size": [1, 2, 0.5]}]},
    {"name": "Clipper", "components": [{"type": "RuntimeCircleClipper"}]}]}]})");

// Characters and strangers that touch keys and doors, well away from everything else.
const nlohmann::json kCharacters = nlohmann::json::parse(R"([
  {"name": "Rival", "tag": "Enemy", "position": [40, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "Enemy"}],
   "children": [{"name": "Body", "tag": "EnemyBody", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]},
  {"name": "Rival2", "tag": "Enemy", "position": [44, 0, 0], "components": [
    {"type": "SphereCollider", "_isTrigger": true}, {"type": "Enemy"}],
   "children": [{"name": "Body", "tag": "EnemyBody", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]},
  {"name": "Monster", "tag": "Monster", "position": [50, 0, 0], "components": [{"type": "SphereCollider", "_isTrigger": true}]},
  {"name": "Crate", "position": [60, 0, 0], "components": [{"type": "SphereCollider", "_isTrigger": true}]}
])");

class KeyDoorTest : public PlayFixture {
 protected:
  // The player at the origin, keys KeyA and KeyB, the door and the characters; with the rival
  // director when `withDirector`.
  void StartLevel(bool withDirector = false) {
    nlohmann::json objects = kCharacters;
    objects.push_back(KeyObject("KeyA", 20));
    objects.push_back(KeyObject("KeyB", 25));
    objects.push_back(KeyObject("KeyC", 35));
    objects.push_back(kDoor);
    if (withDirector) objects.push_back({{"name", "Rivals"}, {"components", {{{"type", "EnemyController"}}}}});
    LoadLevel(objects);
  }

  Collider& ColliderOf(const std::string& path) { return *Object(path).GetComponent<Collider>(); }
  Key& KeyAt(const std::string& path) { return Get<Key>(path); }
  Door& TheDoor() { return Get<Door>("/Door/Span"); }
  Enemy& Rival(const std::string& path = "/Rival") { return Get<Enemy>(path); }
  Node& NodeAt(const std::string& path) { return Object(path).GetNode(); }
  // The player takes a key the way its contact handler does, and lets it settle in its holder.
  void PlayerTakes(const std::string& key) {
    GetPlayer().OnTriggerEnter(ColliderOf(key + "/Collect"));
    StepSeconds(0.5);
  }
  void RivalTakes(Enemy& rival, const std::string& key) { rival.OnTriggerEnter(ColliderOf(key + "/Collect")); }
  Collider& PlayerCollider() { return ColliderOf("/Player"); }
  bool CheckTriggerOn() { return ColliderOf("/Door/Span").Enabled(); }
  bool CloseTriggerOn() { return ColliderOf("/Door/Span/Close").Enabled(); }
  bool ObstacleOn() { return Get<NavObstacle>("/Door/Span").Enabled(); }
  float LeafY() { return NodeAt("/Door/Span/Leaf").LocalPosition().y; }
  float KeyholeYaw() { return NodeAt("/Door/Keyhole").LocalEulerAngles().y; }
};

// Keys.

TEST_F(KeyDoorTest, OnlyCharactersUncoverAKeyAndOnlyTheFirstContactCounts) {
  struct Case {
    const char* toucher;
    bool uncovers;
  };
  const Case cases[] = {
      {"/Player", true}, {"/Rival", true}, {"/Monster", true}, {"/Rival/Body", false}, {"/Crate", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toucher);
    StartLevel();
    Key& key = KeyAt("/KeyA");
    key.OnTriggerEnter(ColliderOf(c.toucher));
    EXPECT_EQ(key.IsAlive, !c.uncovers);
    EXPECT_EQ(Object("/KeyA/Arrow").ActiveSelf(), !c.uncovers);
    EXPECT_EQ(Object("/KeyA/Hider").ActiveSelf(), !c.uncovers);
    EXPECT_EQ(ColliderOf("/KeyA").Enabled(), !c.uncovers);
    EXPECT_EQ(Object("/KeyA/Clipper").ActiveSelf(), c.uncovers);
    EXPECT_EQ(Get<ParticleSystem>("/KeyA/IdleFx").IsPlaying(), c.uncovers);
    // The cavity is cut for a moment only, and a later contact does not cut again.
    StepSeconds(0.25);
    EXPECT_FALSE(Object("/KeyA/Clipper").ActiveSelf());
    if (c.uncovers) {
      key.OnTriggerEnter(ColliderOf("/Player"));
      EXPECT_FALSE(Object("/KeyA/Clipper").ActiveSelf());
    }
    EXPECT_EQ(Object("/KeyA/Collect").Tag(), "Key") << "uncovering is not taking";
  }
}

TEST_F(KeyDoorTest, AKeyUncoveredByAMonsterIsTakenByTheNextCharacterAndLeavesTheDirectorsList) {
  StartLevel(true);
  auto& director = Get<EnemyController>("/Rivals");
  director.Keys = {&KeyAt("/KeyA"), &KeyAt("/KeyB")};
  KeyAt("/KeyA").OnTriggerEnter(ColliderOf("/Monster"));
  Node& model = NodeAt("/KeyA/Model");

  GetPlayer().OnTriggerEnter(ColliderOf("/KeyA/Collect"));
  EXPECT_TRUE(GetPlayer().HasKey);
  EXPECT_EQ(GetPlayer().GetKeyTransform(), &model);
  ASSERT_EQ(director.Keys.size(), 1u);
  EXPECT_EQ(director.Keys[0].Get(), &KeyAt("/KeyB"));
  EXPECT_FALSE(ColliderOf("/KeyA/Collect").Enabled());
  EXPECT_FALSE(Get<ParticleSystem>("/KeyA/IdleFx").IsPlaying());
  EXPECT_TRUE(Get<ParticleSystem>("/KeyA/UsageFx").IsPlaying());
  // The key's own object goes a second later; the model rides on with the player.
  StepSeconds(0.9);
  EXPECT_TRUE(Object("/KeyA").ActiveSelf());
  StepSeconds(0.2);
  EXPECT_FALSE(Object("/KeyA").ActiveSelf());
  EXPECT_TRUE(model.GetGameObject().ActiveInHierarchy());
}

TEST_F(KeyDoorTest, AKeyTakenWithoutADirectorStillHandsOverItsModel) {
  StartLevel();
  Node& model = NodeAt("/KeyA/Model");
  RivalTakes(Rival(), "/KeyA");
  EXPECT_EQ(Rival().GetKeyTransform(), &model);
  EXPECT_FALSE(ColliderOf("/KeyA/Collect").Enabled());
}

// Doors.

TEST_F(KeyDoorTest, ADoorOpensOnTheTimeBaseAndClosesBehindItsOpener) {
  StartLevel();
  EXPECT_TRUE(CheckTriggerOn());
  EXPECT_FALSE(CloseTriggerOn());
  EXPECT_TRUE(ObstacleOn());
  Node& key = NodeAt("/KeyA/Model");
  PlayerTakes("/KeyA");

  TheDoor().OnTriggerEnter(PlayerCollider());
  EXPECT_TRUE(TheDoor().IsOpened());
  EXPECT_FALSE(CheckTriggerOn());
  EXPECT_TRUE(CloseTriggerOn());
  EXPECT_FALSE(ObstacleOn()) << "agents may pass an open door";
  EXPECT_EQ(key.Parent(), &NodeAt("/Door/Keyhole"));

  // Each movement waits for the one before it.
  StepSeconds(0.25);
  EXPECT_NEAR(KeyholeYaw(), 0, 1e-2);
  StepSeconds(0.05);
  ExpectNear(key.LocalPosition(), Vec3(0));
  ExpectNear(key.LocalEulerAngles(), Vec3(0), 1e-2f);
  StepSeconds(0.25);
  EXPECT_NEAR(LeafY(), 0, 1e-3);
  StepSeconds(0.05);
  EXPECT_NEAR(KeyholeYaw(), 180, 1e-2);
  StepSeconds(0.2);
  EXPECT_NEAR(LeafY(), -2.5f, 0.25f);
  StepSeconds(0.2);
  EXPECT_NEAR(LeafY(), -5, 1e-3);
  StepSeconds(0.05);
  EXPECT_TRUE(key.GetGameObject().ActiveSelf());
  StepSeconds(0.05);
  EXPECT_FALSE(key.GetGameObject().ActiveSelf());

  // Through the doorway, the player touches the closing trigger.
  GetPlayer().OnTriggerEnter(ColliderOf("/Door/Span/Close"));
  EXPECT_EQ(GetPlayer().Room(), 2);
  EXPECT_FALSE(TheDoor().IsOpened());
  EXPECT_TRUE(CheckTriggerOn());
  EXPECT_FALSE(CloseTriggerOn());
  EXPECT_TRUE(ObstacleOn());
  StepSeconds(0.5);
  EXPECT_GT(LeafY(), -5);
  EXPECT_LT(LeafY(), 0);
  StepSeconds(0.5);
  EXPECT_NEAR(LeafY(), 0, 1e-3);
}

TEST_F(KeyDoorTest, ADoorOpenedByARivalClosesOnlyForThatRival) {
  StartLevel();
  Node& rivalsKey = NodeAt("/KeyA/Model");
  Node& playersKey = NodeAt("/KeyB/Model");
  RivalTakes(Rival(), "/KeyA");
  PlayerTakes("/KeyB");
  // Neither a monster nor a rival without a key opens the door.
  TheDoor().OnTriggerEnter(ColliderOf("/Monster"));
  TheDoor().OnTriggerEnter(ColliderOf("/Rival2/Body"));
  EXPECT_FALSE(TheDoor().IsOpened());

  TheDoor().OnTriggerEnter(ColliderOf("/Rival/Body"));
  EXPECT_TRUE(TheDoor().IsOpened());
  EXPECT_EQ(Rival().Room(), 2);
  EXPECT_EQ(RoomLinesOf(*runner, "Rival"), 1);
  EXPECT_EQ(rivalsKey.Parent(), &NodeAt("/Door/Keyhole"));

  // The player behind it: its key stays with it at the open door ...
  TheDoor().OnTriggerEnter(PlayerCollider());
  EXPECT_EQ(GetPlayer().GetKeyTransform(), &playersKey);
  EXPECT_NE(playersKey.Parent(), &NodeAt("/Door/Keyhole"));
  StepSeconds(1.2);
  // ... and the closing trigger moves it on a room but leaves the door open, and the key with
  // the player for the next door.
  GetPlayer().OnTriggerEnter(ColliderOf("/Door/Span/Close"));
  EXPECT_EQ(GetPlayer().Room(), 2);
  EXPECT_TRUE(GetPlayer().CarriesKey());
  EXPECT_EQ(GetPlayer().GetKeyTransform(), &playersKey);
  EXPECT_TRUE(TheDoor().IsOpened());
  EXPECT_FALSE(ObstacleOn());
  // So does a rival carrying one.
  RivalTakes(Rival("/Rival2"), "/KeyC");
  Rival("/Rival2").OnTriggerEnter(ColliderOf("/Door/Span/Close"));
  EXPECT_TRUE(Rival("/Rival2").HasKey);
  EXPECT_TRUE(TheDoor().IsOpened());
  TheDoor().CloseDoor(Rival("/Rival2"), nullptr);
  EXPECT_TRUE(TheDoor().IsOpened());

  TheDoor().CloseDoor(Rival(), nullptr);
  EXPECT_FALSE(TheDoor().IsOpened());
  EXPECT_TRUE(ObstacleOn());
  EXPECT_EQ(Rival().Room(), 2) << "a rival counts its room at the opening only";
}

TEST_F(KeyDoorTest, TheKeyholeTurnsAFurtherHalfTurnAtEveryOpening) {
  StartLevel();
  RivalTakes(Rival(), "/KeyA");
  RivalTakes(Rival("/Rival2"), "/KeyB");
  Node& keyhole = NodeAt("/Door/Keyhole");
  keyhole.SetLocalEulerAngles(Vec3(0, 30, 0));
  const float expectedYaws[] = {210, 30};
  const char* openers[] = {"/Rival", "/Rival2"};
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(openers[opening]);
    TheDoor().OnTriggerEnter(ColliderOf(std::string(openers[opening]) + "/Body"));
    StepSeconds(1.2);
    EXPECT_NEAR(KeyholeYaw(), expectedYaws[opening], 1e-2);
    TheDoor().CloseDoor(Rival(openers[opening]), nullptr);
    StepSeconds(1.1);
  }
}

TEST_F(KeyDoorTest, AKeyAndADoorMissingTheirPartsSaySoAndStillWork) {
  StartLevel();
  Node& rivalsKey = NodeAt("/KeyA/Model");
  RivalTakes(Rival(), "/KeyA");
  Door& door = GetEngine().CreateObject("BareDoor").AddComponent<Door>();
  Key& key = GetEngine().CreateObject("BareKey").AddComponent<Key>();
  Step();
  EXPECT_EQ(LogCount("Door at /BareDoor"), 1);

  key.OnTriggerEnter(PlayerCollider());
  EXPECT_FALSE(key.IsAlive);
  EXPECT_EQ(key.KeyWasCollected(), nullptr);
  door.OnTriggerEnter(ColliderOf("/Rival/Body"));
  EXPECT_TRUE(door.IsOpened());
  StepSeconds(1.2);
  EXPECT_FALSE(rivalsKey.GetGameObject().ActiveSelf()) << "used up even without a keyhole";
  door.CloseDoor(Rival(), nullptr);
  EXPECT_FALSE(door.IsOpened());
}

// The prefabs in running levels: the key and door the map builder places, a navigation mesh
// through the doorway, and the player's own way through by its contacts alone.
class KeyDoorPrefabTest : public TerrainFixture {
 protected:
  // "/Rival" at `at`, with its body, and "/RivalsKey" lying far from everything for it to take.
  static nlohmann::json RivalAndItsKey(Vec3 at) {
    nlohmann::json rival = nlohmann::json::parse(R"({"name": "Rival", "tag": "Enemy",
        "components": [{"type": "Enemy"}],
        "children": [{"name": "Body", "tag": "EnemyBody", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]})");
    rival["position"] = {at.x, at.y, at.z};
    nlohmann::json key = {{"prefab", "key"}, {"name", "RivalsKey"}, {"position", {40, 0, 40}}};
    return nlohmann::json::array({rival, key});
  }
  // The rival takes its key the way its contact handler does.
  Enemy& RivalTakesItsKey() {
    Enemy& rival = *GetEngine().Find("/Rival")->GetComponent<Enemy>();
    rival.OnTriggerEnter(*GetEngine().Find("/RivalsKey/Collect")->GetComponent<Collider>());
    EXPECT_TRUE(rival.CarriesKey());
    return rival;
  }
  // A door two units wide in a wall one unit thick at z = 0, between two floors; the rival at
  // (0, 0, -6) carries a loose key.
  void LoadDoorway() {
    nlohmann::json objects = nlohmann::json::parse(R"([
      {"name": "Navigation", "components": [{"type": "NavSurface", "_agentRadius": 0.45, "_agentHeight": 1.6}]},
      {"name": "FloorNear", "position": [0, -0.05, -5.5], "scale": [20, 0.1, 11],
       "components": [{"type": "NavGeometry", "_kind": "WalkableFloor"}]},
      {"name": "FloorFar", "position": [0, -0.05, 5.5], "scale": [20, 0.1, 11],
       "components": [{"type": "NavGeometry", "_kind": "WalkableFloor"}]},
      {"name": "WallLeft", "position": [-5.5, 1, 0], "scale": [9, 2, 1], "components": [
        {"type": "BoxCollider"}, {"type": "NavGeometry", "_kind": "BlockingWall"}]},
      {"name": "WallRight", "position": [5.5, 1, 0], "scale": [9, 2, 1], "components": [
        {"type": "BoxCollider"}, {"type": "NavGeometry", "_kind": "BlockingWall"}]},
      {"prefab": "door", "name": "Door1", "position": [0, 0, 0], "overrides": [{"path": "Span", "scale": [2, 1, 1]}]}
    ])");
    for (const auto& object : RivalAndItsKey(Vec3(0, 0, -6))) objects.push_back(object);
    WriteScene("Doorway", nlohmann::json{{"objects", objects}}.dump());
    Load("Doorway");
    Runner().Step(1);
  }
  // The player's level with a key at `keyAt` and a door two units wide at z = 12 into room 2, and
  // a rival far off carrying a loose key.
  void LoadKeyAndDoor(Vec3 keyAt, const nlohmann::json& more = nlohmann::json::array()) {
    nlohmann::json objects = LevelObjects();
    for (const auto& object : more) objects.push_back(object);
    objects.push_back({{"prefab", "key"}, {"name", "Key1"}, {"position", {keyAt.x, keyAt.y, keyAt.z}}});
    objects.push_back(nlohmann::json::parse(R"({"prefab": "door", "name": "Door1", "position": [0, 0, 12],
        "overrides": [{"path": "Span", "scale": [2, 1, 1],
                       "components": [{"type": "Door", "_leadsToRoom": 2}]}]})"));
    for (const auto& object : RivalAndItsKey(Vec3(20, 0, 0))) objects.push_back(object);
    objects.push_back(nlohmann::json::parse(R"({"name": "Slipper", "tag": "Enemy", "position": [-20, 0, 0],
        "components": [{"type": "Rigidbody", "_isKinematic": true, "_useGravity": false},
                       {"type": "SphereCollider", "_isTrigger": true, "_radius": 0.4}, {"type": "Enemy"}]})"));
    WriteScene("Level", nlohmann::json{{"objects", objects}}.dump());
    Load("Level");
    Runner().Step(1);
  }
  Door& DoorOf(const std::string& root) { return *GetEngine().Find(root + "/Span")->GetComponent<Door>(); }
  // Whether the agent gets within half a unit of `target` in `seconds`.
  bool Reaches(NavAgent& agent, Vec3 target, float seconds) {
    if (!agent.SetDestination(target)) return false;
    return Runner().StepUntil(
        [&] {
          Vec3 at = agent.GetNode().Position();
          return glm::length(Vec2(at.x - target.x, at.z - target.z)) < 0.5f;
        },
        static_cast<int>(seconds * 60));
  }
};

TEST_F(KeyDoorPrefabTest, AgentsPassTheDoorwayOnlyWhileTheDoorIsOpen) {
  LoadDoorway();
  GameObject& walker = GetEngine().CreateObject("Walker");
  walker.GetNode().SetPosition({-3, 0, -6});
  NavAgent& agent = walker.AddComponent<NavAgent>();
  ASSERT_TRUE(agent.IsOnNavMesh());
  const Vec3 farRoom(0, 0, 6);
  EXPECT_FALSE(Reaches(agent, farRoom, 8)) << "through a closed door";
  EXPECT_LT(agent.GetNode().Position().z, 0);

  Enemy& rival = RivalTakesItsKey();
  Door& door = DoorOf("/Door1");
  door.OnTriggerEnter(*GetEngine().Find("/Rival/Body")->GetComponent<Collider>());
  ASSERT_TRUE(door.IsOpened());
  EXPECT_TRUE(Reaches(agent, farRoom, 8)) << "through the open door";

  door.CloseDoor(rival, nullptr);
  EXPECT_FALSE(Reaches(agent, Vec3(0, 0, -6), 8)) << "back through the closed door";
  EXPECT_GT(agent.GetNode().Position().z, 0);
}

TEST_F(KeyDoorPrefabTest, ThePlayerTakesAKeyOpensTheDoorAndClosesItBehindItself) {
  LoadKeyAndDoor(Vec3(0, 0, 5));
  Player& player = *Player::Instance;
  Node& body = player.GetNode();
  Door& door = DoorOf("/Door1");
  // The player walks along +z, a tenth of a unit a frame, and stops at `z`.
  auto walkTo = [&](float z) {
    while (body.Position().z < z) {
      body.SetPosition(body.Position() + Vec3(0, 0, 0.1f));
      Runner().Step(1);
    }
  };

  Node& model = GetEngine().Find("/Key1/Model")->GetNode();
  walkTo(5);
  EXPECT_FALSE(GetEngine().Find("/Key1")->GetComponent<Key>()->IsAlive) << "dug up on the way";
  EXPECT_TRUE(player.HasKey);
  Node* key = player.GetKeyTransform();
  ASSERT_EQ(key, &model);

  walkTo(11.3f);
  EXPECT_TRUE(door.IsOpened());
  EXPECT_EQ(key->Parent(), &GetEngine().Find("/Door1/Keyhole")->GetNode());
  Runner().Step(70);
  EXPECT_NEAR(GetEngine().Find("/Door1/Span/Leaf")->GetNode().LocalPosition().y, -5, 1e-3);

  walkTo(12.8f);
  EXPECT_FALSE(door.IsOpened());
  EXPECT_FALSE(player.HasKey);
  EXPECT_EQ(player.Room(), 2);
}

TEST_F(KeyDoorPrefabTest, APlayerWhoTakesAKeyWhileStandingAtTheDoorOpensIt) {
  LoadKeyAndDoor(Vec3(6, 0, 0));
  Player& player = *Player::Instance;
  Door& door = DoorOf("/Door1");
  // In front of the leaf, inside the door's check trigger, without a key.
  player.GetNode().SetPosition(Vec3(0, 0, 11.4f));
  Runner().Step(10);
  EXPECT_FALSE(door.IsOpened());
  // The key comes to the player where it stands: no new contact with the door begins.
  GetEngine().Find("/Key1")->GetNode().SetPosition(Vec3(0, 0, 11.4f));
  Runner().Step(3);
  ASSERT_TRUE(player.HasKey);
  Runner().Step(2);
  EXPECT_TRUE(door.IsOpened());
}

// Only the living open doors: a body in front of the leaf opens nothing, whatever it carried.
TEST_F(KeyDoorPrefabTest, TheDeadPlayerOpensNoDoor) {
  LoadKeyAndDoor(Vec3(6, 0, 0));
  Player& player = *Player::Instance;
  Door& door = DoorOf("/Door1");
  GetEngine().Find("/Key1")->GetNode().SetPosition(player.GetNode().Position());
  Runner().Step(3);
  ASSERT_TRUE(player.HasKey);
  player.GetDamage(TrapTypes::Frost, 99, Vec3(0));
  ASSERT_FALSE(player.IsAlive);
  // Knocked into the door's check trigger after death.
  player.GetNode().SetPosition(Vec3(0, 0, 11.4f));
  Runner().Step(10);
  EXPECT_FALSE(door.IsOpened());
}

// A rival's body neither: it loses its key flag with its life. (Its death decides the level here,
// so it goes first; after the player's the world would already hold still.)
TEST_F(KeyDoorPrefabTest, ADeadRivalCarriesNoKeyAndOpensNoDoor) {
  LoadKeyAndDoor(Vec3(6, 0, 0));
  Door& door = DoorOf("/Door1");
  Enemy& rival = RivalTakesItsKey();
  ASSERT_TRUE(rival.HasKey);
  rival.GetDamage(TrapTypes::Frost, 99, Vec3(0));
  ASSERT_FALSE(rival.IsAlive);
  EXPECT_FALSE(rival.HasKey);
  door.OnTriggerEnter(*GetEngine().Find("/Rival/Body")->GetComponent<Collider>());
  EXPECT_FALSE(door.IsOpened());
}

TEST_F(KeyDoorPrefabTest, ThroughADoorSomeoneElseOpenedTheOthersAreInTheNextRoomAndTheDoorStaysOpen) {
  LoadKeyAndDoor(Vec3(6, 0, 0));
  Player& player = *Player::Instance;
  Enemy& rival = RivalTakesItsKey();
  Door& door = DoorOf("/Door1");
  door.OnTriggerEnter(*GetEngine().Find("/Rival/Body")->GetComponent<Collider>());
  ASSERT_TRUE(door.IsOpened());
  // No key: the player walks through behind the rival's back.
  player.GetNode().SetPosition(Vec3(0, 0, 10));
  while (player.GetNode().Position().z < 14) {
    player.GetNode().SetPosition(player.GetNode().Position() + Vec3(0, 0, 0.1f));
    Runner().Step(1);
  }
  EXPECT_EQ(player.Room(), 2);
  EXPECT_TRUE(door.IsOpened()) << "it closes only for its opener";
  // So does a rival that slips through: it wanders its new room from then on.
  auto& slipper = *GetEngine().Find("/Slipper")->GetComponent<Enemy>();
  GetEngine().Find("/Slipper")->GetNode().SetPosition(Vec3(0, 0, 13.3f));
  Runner().Step(2);
  EXPECT_EQ(slipper.Room(), 2);
  EXPECT_EQ(RoomLinesOf(Runner(), "Slipper"), 1);
  // Back and forth through the doorway counts no further room.
  player.GetNode().SetPosition(Vec3(0, 0, 12.6f));
  Runner().Step(2);
  player.GetNode().SetPosition(Vec3(0, 0, 10));
  Runner().Step(2);
  player.GetNode().SetPosition(Vec3(0, 0, 13));
  Runner().Step(2);
  EXPECT_EQ(player.Room(), 2);
}

// Doors check for a key only while closed: a rival waiting at the door point of a door the player
// opened would wait there for the rest of the level.
TEST_F(KeyDoorPrefabTest, ARivalWithAKeyHeadsThroughADoorSomeoneElseOpenedInsteadOfWaitingBeforeIt) {
  LoadKeyAndDoor(Vec3(0, 0, 5), nlohmann::json::parse(R"([
      {"name": "DoorPoint", "position": [0, 0, 10]}, {"name": "Beyond", "position": [0, 0, 20]},
      {"name": "Rivals", "components": [{"type": "EnemyController", "FirstRoomTargets": ["/DoorPoint"],
        "FirstDoors": ["/DoorPoint"], "SecondRoomTargets": ["/Beyond"]}]}])"));
  Enemy& rival = RivalTakesItsKey();
  rival.RunToKey();
  EXPECT_EQ(rival.CurrentNavigationTarget(), &GetEngine().Find("/DoorPoint")->GetNode()) << "a closed door";

  Node& body = Player::Instance->GetNode();
  Door& door = DoorOf("/Door1");
  for (int frame = 0; frame < 200 && !door.IsOpened(); ++frame) {
    body.SetPosition(body.Position() + Vec3(0, 0, std::min(0.1f, 11.5f - body.Position().z)));
    Runner().Step(1);
  }
  ASSERT_TRUE(door.IsOpened());
  rival.RunToKey();
  EXPECT_EQ(rival.CurrentNavigationTarget(), &GetEngine().Find("/Beyond")->GetNode()) << "the player's open door";
}

}  // namespace
}  // namespace tc
