// The physics world in a running engine: which contacts begin and who hears of them, solid
// walls and sunk doors, bodies under gravity and drag, and the sphere query.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/wall_chain_collider.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// "listener<-other": who heard of a contact, and with whom.
using HeardLog = std::vector<std::string>;

// Writes each contact its object hears of into a shared log as the calls arrive, so a test can
// check who was told, of whom, and in what order.
class ContactListener : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    log->push_back(GetGameObject().Name() + "<-" + other.GetGameObject().Name());
  }
  // Make sets this as soon as the component is added. The handler dereferences it, so a listener
  // added any other way needs its log before a step runs.
  HeardLog* log = nullptr;
};

enum class BodyKind { None, Dynamic, Kinematic };

// The test framework builds a fresh fixture for each test, so every test starts with a new engine
// and an empty log.
class PhysicsWorldTest : public testing::Test {
 protected:
  Engine& GetEngine() { return _runner.GetEngine(); }
  PhysicsWorld& World() { return GetEngine().Module<PhysicsWorld>(); }

  // The position is in world space even under a parent: Collect, made at x = 20 below a key that
  // is also at x = 20, meets the player at the origin once the key moves to x = 0.2.
  GameObject& Make(const std::string& name, Vec3 position, Node* parent = nullptr) {
    GameObject& object = GetEngine().CreateObject(name, parent);
    object.GetNode().SetPosition(position);
    object.AddComponent<ContactListener>().log = &heard;
    return object;
  }
  SphereCollider& Sphere(GameObject& object, float radius, bool trigger) {
    auto& collider = object.AddComponent<SphereCollider>();
    collider.SetRadius(radius);
    collider.SetTrigger(trigger);
    return collider;
  }
  // Gives null for BodyKind::None and leaves the object static, so callers that dereference the
  // result ask for another kind. Gravity is off, which keeps a body at its height; the tests that
  // need falling add their Rigidbody themselves.
  Rigidbody* Body(GameObject& object, BodyKind kind) {
    if (kind == BodyKind::None) return nullptr;
    auto& body = object.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetKinematic(kind == BodyKind::Kinematic);
    return &body;
  }
  // Frames enough for at least `steps` physics steps at the default step of 0.02 s.
  void StepPhysics(int steps) { _runner.Step(steps * 6 / 5 + 1); }

  // Declared before the runner and so destroyed after it, which keeps the listeners' pointers
  // valid for as long as the engine and its objects live.
  HeardLog heard;

 private:
  // StepPhysics advances this by whole frames. Its integer division drops a fraction and the added
  // frame makes up for it: 3 steps ask for 18 / 5 + 1 = 4 frames.
  HeadlessRunner _runner;
};

struct Side {
  bool trigger;
  BodyKind body;
};
struct ContactRule {
  const char* name;
  Side a;
  Side b;
  // B hangs under A and moves with A's body.
  bool bOnABody;
  // When true, both sides must hear of the contact exactly once; when false, neither may hear
  // anything.
  bool begins;
};

// The table pins down three conditions that must all hold for a contact to begin: at least one
// side is a trigger, at least one side has a body, and the two colliders do not belong to the same
// body. Each of the last three rows except the bodiless triggers' own row breaks one condition
// alone.
TEST_F(PhysicsWorldTest, ContactRules) {
  const ContactRule rules[] = {
      {"static trigger, moving solid", {true, BodyKind::None}, {false, BodyKind::Dynamic}, false, true},
      {"static solid, moving trigger", {false, BodyKind::None}, {true, BodyKind::Dynamic}, false, true},
      {"static trigger, kinematic solid", {true, BodyKind::None}, {false, BodyKind::Kinematic}, false, true},
      {"kinematic trigger, kinematic trigger", {true, BodyKind::Kinematic}, {true, BodyKind::Kinematic}, false, true},
      {"moving trigger, moving solid", {true, BodyKind::Dynamic}, {false, BodyKind::Dynamic}, false, true},
      {"two static triggers", {true, BodyKind::None}, {true, BodyKind::None}, false, false},
      {"static solid, moving solid", {false, BodyKind::None}, {false, BodyKind::Dynamic}, false, false},
      {"two solids of two bodies", {false, BodyKind::Dynamic}, {false, BodyKind::Kinematic}, false, false},
      {"trigger and solid of one body", {false, BodyKind::Dynamic}, {true, BodyKind::None}, true, false},
  };
  float x = 0;
  for (const ContactRule& rule : rules) {
    heard.clear();
    // Cases sit 100 units apart, so no pair can reach another's. Within a pair the centres are 0.5
    // apart and the radii add up to 2, so the shapes do overlap and only the rule decides.
    x += 100;
    GameObject& a = Make("A", {x, 0, 0});
    Sphere(a, 1, rule.a.trigger);
    Body(a, rule.a.body);
    GameObject& b = Make("B", {x + 0.5f, 0, 0}, rule.bOnABody ? &a.GetNode() : nullptr);
    b.GetNode().SetPosition({x + 0.5f, 0, 0});
    Sphere(b, 1, rule.b.trigger);
    // For BodyKind::None this adds nothing. In the last row B then has a collider but no body of
    // its own, and the nearest body above it is A's.
    Body(b, rule.b.body);
    StepPhysics(3);
    HeardLog expected;
    // A was created first, so its side hears first.
    if (rule.begins) expected = {"A<-B", "B<-A"};
    // Comparing the whole log, after several steps, also catches a contact that is told twice or
    // told to one side only.
    EXPECT_EQ(heard, expected) << rule.name;
    GetEngine().Destroy(a);
    GetEngine().Destroy(b);
    StepPhysics(1);
  }
}

// Both idle triggers lie 0.5 from the digger, well within the summed radii of 2, so silence can
// only come from their being off: one through its component, the other through its whole object.
TEST_F(PhysicsWorldTest, SwitchedOffCollidersTouchNothing) {
  GameObject& digger = Make("Digger", {0, 0, 0});
  Sphere(digger, 1, true);
  Body(digger, BodyKind::Kinematic);
  GameObject& disabled = Make("Disabled", {0.5f, 0, 0});
  Sphere(disabled, 1, true).SetEnabled(false);
  GameObject& inactive = Make("Inactive", {0, 0, 0.5f});
  Sphere(inactive, 1, true);
  inactive.SetActive(false);
  StepPhysics(3);
  EXPECT_TRUE(heard.empty());
}

// The player has the body but no collider, and the hitbox below it has the collider but no body.
// The piece is told of the hitbox, not of the player; the player is told of the piece after both
// colliders' own objects have been.
TEST_F(PhysicsWorldTest, TheBodyOfAChildColliderHearsToo) {
  GameObject& piece = Make("Piece", {0, 0, 0});
  Sphere(piece, 0.5f, true);
  GameObject& player = Make("Player", {0, 0, 0});
  Body(player, BodyKind::Dynamic);
  GameObject& hitbox = Make("Hitbox", {0, 0, 0}, &player.GetNode());
  Sphere(hitbox, 0.5f, true);
  StepPhysics(3);
  EXPECT_EQ(heard, (HeardLog{"Piece<-Hitbox", "Hitbox<-Piece", "Player<-Piece"}));
}

// T1 lies at x = 0.3 and T2 at x = -0.3, so an order taken from positions along x would swap them.
// The triggers also overlap one another, but without bodies they stay silent.
TEST_F(PhysicsWorldTest, ContactsBeginInCreationOrder) {
  GameObject& first = Make("T1", {0.3f, 0, 0});
  GameObject& second = Make("T2", {-0.3f, 0, 0});
  GameObject& third = Make("T3", {0, 0, 0.3f});
  // Added in the same order as the objects, so object order and collider order agree and the
  // expected log holds for either.
  for (GameObject* trigger : {&first, &second, &third}) Sphere(*trigger, 0.5f, true);
  GameObject& digger = Make("Digger", {0, 0, 0});
  Sphere(digger, 0.5f, false);
  Body(digger, BodyKind::Dynamic);
  StepPhysics(3);
  EXPECT_EQ(heard, (HeardLog{"T1<-Digger", "Digger<-T1", "T2<-Digger", "Digger<-T2", "T3<-Digger", "Digger<-T3"}));
}

// The radii add up to 2, so the digger already touches at x = -1.5 and lets go when it passes x =
// 2.
TEST_F(PhysicsWorldTest, OneReportPerOverlapAndANewOneAfterSeparating) {
  GameObject& piece = Make("Piece", {0, 0, 0});
  Sphere(piece, 1, true);
  GameObject& digger = Make("Digger", {-1.5f, 0, 0});
  Sphere(digger, 1, false);
  Rigidbody& body = *Body(digger, BodyKind::Dynamic);
  body.SetVelocity({1, 0, 0});
  // Through the piece and out on the far side: touching for about three seconds, told once.
  StepPhysics(200);
  // 200 steps of 0.02 s at speed 1 carry it from -1.5 to about 2.5, past the point of separation.
  // Without this check the single report could just mean that it never left.
  EXPECT_GT(digger.GetNode().Position().x, 2.0f);
  EXPECT_EQ(heard, (HeardLog{"Piece<-Digger", "Digger<-Piece"}));
  body.SetVelocity({-1, 0, 0});
  // Two seconds back bring it from about 2.5 to 0.5, through x = 2 and into touch again. One
  // contact adds two entries, one for each side.
  StepPhysics(100);
  EXPECT_EQ(heard.size(), 4u);
}

// Each new contact adds two entries, so the expected size climbs by two whenever the pair meets
// anew and stays put while one side is off.
TEST_F(PhysicsWorldTest, ATriggerIsEnteredAgainAfterItIsSwitchedBackOn) {
  GameObject& door = Make("Door", {0, 0, 0});
  SphereCollider& trigger = Sphere(door, 1, true);
  GameObject& player = Make("Player", {0.5f, 0, 0});
  Sphere(player, 0.5f, false);
  Body(player, BodyKind::Kinematic);
  StepPhysics(3);
  ASSERT_EQ(heard.size(), 2u);

  // Off and on again between two steps: still a new contact.
  trigger.SetEnabled(false);
  // No step runs while the trigger is off. A world that only compared the overlaps of one step
  // with those of the next would see no change here, so switching off has to end the contact by
  // itself.
  trigger.SetEnabled(true);
  StepPhysics(3);
  EXPECT_EQ(heard.size(), 4u);

  door.SetActive(false);
  StepPhysics(3);
  // Going inactive adds nothing to the log, as these listeners only hear of contacts that begin.
  EXPECT_EQ(heard.size(), 4u);
  door.SetActive(true);
  StepPhysics(3);
  EXPECT_EQ(heard.size(), 6u);

  // The body's side switched off and on counts the same.
  player.SetActive(false);
  StepPhysics(1);
  player.SetActive(true);
  StepPhysics(3);
  EXPECT_EQ(heard.size(), 8u);
}

// Switches its own collider off on the first contact, as a help piece does.
class SwitchOffOnContact : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    (void)other;
    ++contacts;
    // Runs in the middle of the world's reporting, so the world has to cope with a collider going
    // off while it still has contacts to tell.
    GetGameObject().SetActive(false);
  }
  int contacts = 0;
};

// Player and Rival both overlap the piece in the same step. The first report switches the piece
// off, so the contact with Rival is dropped for both sides, while Player, the other half of the
// contact already being told, still hears of it.
TEST_F(PhysicsWorldTest, AColliderSwitchedOffByOneReportMissesTheRestOfTheStep) {
  // Created without Make, so the piece has no ContactListener and the log holds only what the two
  // diggers hear.
  GameObject& piece = GetEngine().CreateObject("Piece");
  auto& switcher = piece.AddComponent<SwitchOffOnContact>();
  Sphere(piece, 1, true);
  for (const char* name : {"Player", "Rival"}) {
    GameObject& digger = Make(name, {0, 0, 0});
    Sphere(digger, 0.5f, false);
    Body(digger, BodyKind::Kinematic);
  }
  StepPhysics(3);
  EXPECT_EQ(switcher.contacts, 1);
  EXPECT_EQ(heard, (HeardLog{"Player<-Piece"}));
}

// Neither the key nor its child has a body, so the world must notice the move of a parent node and
// look for the child's collider in its new place.
TEST_F(PhysicsWorldTest, StaticCollidersMovedByTheGameAreFoundWhereTheyNowAre) {
  GameObject& player = Make("Player", {0, 0, 0});
  Sphere(player, 0.5f, false);
  Body(player, BodyKind::Kinematic);
  // A key: the trigger sits on a child, and the key's own object is what moves.
  GameObject& key = Make("Key", {20, 0, 0});
  GameObject& collect = Make("Collect", {20, 0, 0}, &key.GetNode());
  Sphere(collect, 0.5f, true);
  StepPhysics(2);
  EXPECT_TRUE(heard.empty());
  // The child is carried along to x = 0.2, where the distance of 0.2 is less than the summed radii
  // of 1.
  key.GetNode().SetPosition({0.2f, 0, 0});
  StepPhysics(2);
  EXPECT_EQ(heard, (HeardLog{"Player<-Collect", "Collect<-Player"}));
  // Away and back: a second contact.
  key.GetNode().SetPosition({-20, 0, 0});
  // This step must see the pair apart. Without it the key would go from one touching place to
  // another and no second contact would begin.
  StepPhysics(2);
  key.GetNode().SetPosition({0, 0, 0.2f});
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 4u);
}

// Two static triggers hang on one node, and each can be off while the node moves. The log size
// tells how many of them were found, since each one that meets the player adds two entries.
TEST_F(PhysicsWorldTest, CollidersSharingANodeAreEachFoundWhereItMovedWhileTheyCameAndWent) {
  GameObject& player = Make("Player", {0, 0, 0});
  Sphere(player, 0.5f, false);
  Body(player, BodyKind::Kinematic);
  GameObject& pickup = Make("Pickup", {20, 0, 0});
  SphereCollider& first = Sphere(pickup, 0.5f, true);
  SphereCollider& second = Sphere(pickup, 0.5f, true);
  StepPhysics(2);
  // The first goes off; the one left on the node still moves with it.
  first.SetEnabled(false);
  pickup.GetNode().SetPosition({0.2f, 0, 0});
  StepPhysics(2);
  // Two entries and not four: only the second collider met the player, though the first had been
  // on the same node.
  EXPECT_EQ(heard, (HeardLog{"Player<-Pickup", "Pickup<-Player"}));
  // Both away, the second off while the node moves back; then the first comes back alone.
  pickup.GetNode().SetPosition({-20, 0, 0});
  StepPhysics(2);
  // From here both are off, so the move back toward the player is one that neither collider is
  // switched on to see.
  second.SetEnabled(false);
  pickup.GetNode().SetPosition({0, 0, 0.2f});
  StepPhysics(2);
  // The node has not moved since the last step, so the collider must take its place from the node
  // when it comes on, not from where it was when it went off at x = 20.
  first.SetEnabled(true);
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 4u) << "the first collider, switched on where the node now is";
  // And it keeps following the node after that.
  first.SetEnabled(false);
  first.SetEnabled(true);
  // The move comes before the next step, so the collider just switched on again is first looked at
  // far away and starts no contact here. Only the return to the origin counts.
  pickup.GetNode().SetPosition({-20, 0, 0});
  StepPhysics(2);
  pickup.GetNode().SetPosition({0, 0, 0});
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 6u);
}

// A contact belongs to the collider and not to the shape it has at the moment: replacing the
// chains ends it only if a step then finds no overlap.
TEST_F(PhysicsWorldTest, ReCutWallsKeepTheirContactAndAHugeSlabIsStillFound) {
  GameObject& player = Make("Player", {0, 0.5f, 0});
  Sphere(player, 0.5f, true);
  Body(player, BodyKind::Kinematic);
  GameObject& block = Make("Block", {0, 0, 0});
  auto& walls = block.AddComponent<WallChainCollider>();
  walls.SetChains({WallChain{{{0.3f, -1}, {0.3f, 1}}, false}});
  // A ground slab far larger than the grid keeps for one item.
  GameObject& slab = Make("Slab", {0, 0, 0});
  // It reaches 200 units from the origin along x and z, and its top at y = 0.5 cuts through the
  // player's ball, which spans y = 0 to 1.
  slab.AddComponent<BoxCollider>().SetSize({400, 1, 400});
  slab.GetComponent<BoxCollider>()->SetTrigger(true);
  StepPhysics(2);
  EXPECT_EQ(heard, (HeardLog{"Player<-Block", "Block<-Player", "Player<-Slab", "Slab<-Player"}));

  // The block is cut again and its wall still touches: no new contact.
  walls.SetChains({WallChain{{{0.2f, -1}, {0.2f, 0}, {0.4f, 1}}, false}});
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 4u);
  // Cut back out of reach, then in again: a new one.
  walls.SetChains({WallChain{{{3, -1}, {3, 1}}, false}});
  // The wall now stands at x = 3, and the player's ball ends at x = 0.5. This step lets the
  // contact end, so the next cut starts a new one.
  StepPhysics(2);
  walls.SetChains({WallChain{{{0.3f, -1}, {0.3f, 1}}, false}});
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 6u);

  // Leaves the block's wall behind but stays over the slab, whose edges are at 200, so nothing new
  // is heard. The following stop at x = 250 is off the slab and the one at 190, 190 is over it
  // again, near a corner.
  player.GetNode().SetPosition({150, 0.5f, -150});
  StepPhysics(2);
  player.GetNode().SetPosition({250, 0.5f, 0});
  StepPhysics(2);
  player.GetNode().SetPosition({190, 0.5f, 190});
  StepPhysics(2);
  EXPECT_EQ(heard.size(), 8u) << "left the slab once and came back once";
}

enum class Blocker { Box, SunkBox, WallChain, KinematicBox, TriggerBox, DynamicBox };

struct SolidCase {
  const char* name;
  Blocker blocker;
  // False means that the player must go through or over the blocker at full speed.
  bool stops;
};

// The player runs along +x at a blocker placed at x = 3. Only solids that are static or kinematic
// and share its height may stop it; two dynamic bodies pass through each other.
TEST_F(PhysicsWorldTest, BodiesAreStoppedByWallsAndNotBySunkDoors) {
  const SolidCase cases[] = {
      {"wall box", Blocker::Box, true},
      {"door leaf sunk below the floor", Blocker::SunkBox, false},
      {"terrain wall chain", Blocker::WallChain, true},
      {"kinematic body", Blocker::KinematicBox, true},
      {"trigger", Blocker::TriggerBox, false},
      {"another moving body", Blocker::DynamicBox, false},
  };
  float z = 0;
  for (const SolidCase& c : cases) {
    // Blockers are 10 long along z, so 50 between cases keeps every player to its own wall.
    z += 50;
    GameObject& wall = Make("Wall", {3, 1, z});
    if (c.blocker == Blocker::WallChain) {
      auto& chain = wall.AddComponent<WallChainCollider>();
      // The points are relative to the object, on the ground plane as x and z, so this wall stands
      // at x = 3 and runs 5 units to either side.
      chain.SetChains({WallChain{{{0, -5}, {0, 5}}, false}});
      chain.SetHeights(-1, 1);
    } else {
      auto& box = wall.AddComponent<BoxCollider>();
      box.SetSize({0.5f, 2, 10});
      box.SetTrigger(c.blocker == Blocker::TriggerBox);
    }
    // The leaf sinks 5 units: its top ends 3 units below the floor.
    if (c.blocker == Blocker::SunkBox) wall.GetNode().SetPosition({3, -4, z});
    if (c.blocker == Blocker::KinematicBox) Body(wall, BodyKind::Kinematic);
    if (c.blocker == Blocker::DynamicBox) Body(wall, BodyKind::Dynamic);

    GameObject& player = Make("Player", {0, 1, z});
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    Rigidbody& body = *Body(player, BodyKind::Dynamic);
    body.SetVelocity({4, 0, 0});
    // Two seconds at speed 4 would carry an unhindered player to about x = 8, well beyond the 6
    // asked for below.
    StepPhysics(100);
    float x = player.GetNode().Position().x;
    if (c.stops) {
      // The capsule's radius is 0.5. The chain is a line at x = 3, so the centre rests at 2.5; the
      // box is 0.5 thick with its near face at 2.75, so there it rests at 2.25.
      EXPECT_NEAR(x, 2.5f - (c.blocker == Blocker::WallChain ? 0 : 0.25f), 0.02f) << c.name;
      EXPECT_NEAR(body.Velocity().x, 0, 1e-4f) << c.name << ": the velocity into the wall is gone";
    } else {
      EXPECT_GT(x, 6) << c.name;
    }
    GetEngine().Destroy(wall);
    GetEngine().Destroy(player);
    StepPhysics(1);
  }
}

// Only the part of the velocity that points into the wall may be lost. The wall's face is at x =
// 2.75, so the ball's centre stops at 2.25, while one second at speed 2 still takes it to z = 2.
TEST_F(PhysicsWorldTest, ABodySlidesAlongAWall) {
  GameObject& wall = Make("Wall", {3, 1, 0});
  wall.AddComponent<BoxCollider>().SetSize({0.5f, 2, 20});
  GameObject& player = Make("Player", {2, 1, 0});
  player.AddComponent<SphereCollider>().SetRadius(0.5f);
  Rigidbody& body = *Body(player, BodyKind::Dynamic);
  body.SetVelocity({2, 0, 2});
  StepPhysics(50);
  Vec3 position = player.GetNode().Position();
  EXPECT_NEAR(position.x, 2.25f, 0.02f);
  EXPECT_NEAR(position.z, 2.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, AFallingBodyLandsOnAFloorAndStaysOnIt) {
  GameObject& floor = Make("Floor", {0, -0.5f, 0});
  floor.AddComponent<BoxCollider>().SetSize({20, 1, 20});
  GameObject& crate = Make("Crate", {0, 3, 0});
  crate.AddComponent<SphereCollider>().SetRadius(0.5f);
  // Added directly and not through Body, which would turn gravity off.
  Rigidbody& body = crate.AddComponent<Rigidbody>();
  body.SetVelocity({1, 0, 0});
  StepPhysics(150);
  Vec3 at = crate.GetNode().Position();
  EXPECT_NEAR(at.y, 0.5f, 0.01f);
  EXPECT_GT(at.x, 2) << "it slides on along the floor";
  EXPECT_LE(body.Velocity().y, 0);
  // Gravity adds 9.81 * 0.02, about 0.196, in each step. A resting body may show that much
  // downward speed, but two steps' worth, about 0.39, would mean that it builds up against the
  // floor.
  EXPECT_GT(body.Velocity().y, -0.25f);
}

// The bodies have no colliders, so they can all start at the same spot without stopping one
// another.
TEST_F(PhysicsWorldTest, BodiesMoveUnderVelocityGravityDragAndConstraints) {
  PhysicsWorld& world = World();
  constexpr float kStep = 0.02f;
  auto makeBody = [&](const char* name) -> Rigidbody& {
    GameObject& object = Make(name, {0, 10, 0});
    auto& body = object.AddComponent<Rigidbody>();
    body.SetVelocity({10, 0, 0});
    return body;
  };
  Rigidbody& falling = makeBody("Falling");
  Rigidbody& dragged = makeBody("Dragged");
  dragged.SetUseGravity(false);
  dragged.SetDrag(1);
  Rigidbody& level = makeBody("Level");
  level.SetFreezePositionY(true);
  Rigidbody& kinematic = makeBody("Kinematic");
  kinematic.SetKinematic(true);
  Rigidbody& spinning = makeBody("Spinning");
  spinning.SetUseGravity(false);
  // Without angular drag the turn is simply rate times time: 90 degrees a second for one second.
  spinning.SetAngularDrag(0);
  spinning.SetAngularVelocity({0, glm::radians(90.0f), 0});
  Rigidbody& fixedTurn = makeBody("FixedTurn");
  fixedTurn.SetUseGravity(false);
  fixedTurn.SetFreezeRotation(true);
  fixedTurn.SetAngularVelocity({0, 3, 0});

  // Calls the world directly instead of running frames, which gives exactly 50 steps, one second,
  // and lets the results be compared with exact sums.
  for (int i = 0; i < 50; ++i) world.OnPhysicsStep(kStep);

  EXPECT_NEAR(falling.Velocity().y, -9.81f, 1e-3f);
  // Speed is updated before position, so step i falls i * g * step², and 1 + 2 + ... + 50 = 50 *
  // 51 / 2. That is a drop of about 5.00; moving first and then adding speed would give about
  // 4.81.
  EXPECT_NEAR(falling.GetNode().Position().y, 10 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
  EXPECT_NEAR(falling.GetNode().Position().x, 10, 1e-3f);
  // Drag divides the speed by 1 + drag * step, here 1.02, in each step, leaving about 3.72.
  // Multiplying by 0.98 instead would leave about 3.64 and fail.
  EXPECT_NEAR(dragged.Velocity().x, 10 / std::pow(1 + kStep, 50.0f), 1e-3f);
  EXPECT_NEAR(dragged.GetNode().Position().y, 10, 1e-5f);
  EXPECT_NEAR(level.GetNode().Position().y, 10, 1e-5f);
  EXPECT_NEAR(level.Velocity().y, 0, 1e-5f);
  EXPECT_EQ(kinematic.GetNode().Position(), Vec3(0, 10, 0));
  // A kinematic body keeps the velocity it was given, but neither that velocity nor gravity moves
  // it.
  EXPECT_EQ(kinematic.Velocity(), Vec3(10, 0, 0));
  EXPECT_NEAR(spinning.GetNode().EulerAngles().y, 90, 0.05f);
  EXPECT_NEAR(fixedTurn.GetNode().EulerAngles().y, 0, 1e-4f);
}

// Far is created first but starts out of range, so that once it comes near it must appear at the
// front of the list and not at the end.
TEST_F(PhysicsWorldTest, OverlapSphereFindsTriggersTooInCreationOrder) {
  GameObject& far = Make("Far", {10, 0, 0});
  Sphere(far, 0.5f, true);
  GameObject& rival = Make("Rival", {-1, 0, 0});
  Sphere(rival, 0.5f, false);
  Body(rival, BodyKind::Dynamic);
  GameObject& piece = Make("Piece", {0, 0, 1.3f});
  piece.AddComponent<BoxCollider>().SetTrigger(true);
  GameObject& wall = Make("Wall", {1, 0, 0});
  Sphere(wall, 0.5f, false);
  GameObject& disabled = Make("Disabled", {0, 0, 0});
  Sphere(disabled, 0.5f, true).SetEnabled(false);
  GameObject& inactive = Make("Inactive", {0, 0, 0});
  Sphere(inactive, 0.5f, true);
  inactive.SetActive(false);
  // Just out of reach: the box's near face is at z = -0.95, the ball reaches 0.9.
  GameObject& outOfReach = Make("OutOfReach", {0, 0, -2.05f});
  outOfReach.AddComponent<BoxCollider>().SetSize({1, 1, 2.2f});
  StepPhysics(2);

  auto names = [&](Vec3 center, float radius) {
    std::vector<std::string> found;
    for (Collider* collider : World().OverlapSphere(center, radius)) found.push_back(collider->GetGameObject().Name());
    return found;
  };
  EXPECT_EQ(names({0, 0, 0}, 0.9f), (std::vector<std::string>{"Rival", "Piece", "Wall"}));
  // Moved since the last step, and found where it is now.
  far.GetNode().SetPosition({0, 0.5f, 0});
  // No step runs between the move and this query, so the query itself has to take in moved nodes.
  EXPECT_EQ(names({0, 0, 0}, 0.9f), (std::vector<std::string>{"Far", "Rival", "Piece", "Wall"}));
  EXPECT_TRUE(names({0, 5, 0}, 1).empty());
}

// A throwaway assets folder holding scene files, removed when the test ends.
struct SceneFolder {
  explicit SceneFolder(const char* name) : root(std::filesystem::temp_directory_path() / name) {
    std::filesystem::create_directories(root / "scenes");
  }
  // Deletes everything below root, so two folders alive at once must not share a name.
  ~SceneFolder() { std::filesystem::remove_all(root); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before a test loads the scene.
  void Write(const char* scene, const char* json) const {
    std::ofstream(root / "scenes" / (std::string(scene) + ".json")) << json;
  }
  RunnerOptions Options() const {
    RunnerOptions options;
    options.assetsFolder = root;
    return options;
  }
  std::filesystem::path root;
};

// Holds a reference to a collider of any shape, as pickups and doors do.
class ColliderHolder : public Behaviour {
 public:
  // Ties the field to the key that scene files use for it, where the value is the path of an
  // object.
  static void Reflect(TypeBuilder<ColliderHolder>& t) { t.Field("_collider", &ColliderHolder::_collider); }
  Ref<Collider> _collider;
};
TC_REGISTER_COMPONENT(ColliderHolder);

TEST(PhysicsScene, CollidersAndBodiesLoadFromSceneFiles) {
  SceneFolder folder("tc_physics_scene_assets");
  folder.Write("Walls", R"({"objects": [
    {"name": "Player", "position": [0, 1, 0], "components": [
      {"type": "CapsuleCollider", "_radius": 0.4, "_height": 1.8, "_center": [0, 0.1, 0]},
      {"type": "Rigidbody", "_drag": 3, "_useGravity": false, "_freezePositionY": true, "_freezeRotation": true}]},
    {"name": "Key", "position": [5, 0, 0], "components": [
      {"type": "SphereCollider", "_isTrigger": true, "_radius": 2}]},
    {"name": "Door", "components": [{"type": "BoxCollider", "_size": [1, 3, 4]}]},
    {"name": "Block", "components": [{"type": "WallChainCollider", "_bottom": -1, "_top": 2,
      "_chains": [{"points": [[0, 0], [1, 0], [1, 1]], "closed": false}]}]}
  ]})");
  HeadlessRunner runner(folder.Options());
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Walls", &error)) << error;
  Engine& engine = runner.GetEngine();
  auto* capsule = engine.Find("/Player")->GetComponent<CapsuleCollider>();
  auto* body = engine.Find("/Player")->GetComponent<Rigidbody>();
  ASSERT_TRUE(capsule && body);
  EXPECT_FLOAT_EQ(capsule->Radius(), 0.4f);
  EXPECT_EQ(capsule->Center(), Vec3(0, 0.1f, 0));
  EXPECT_FLOAT_EQ(body->Drag(), 3);
  EXPECT_TRUE(body->FreezePositionY() && body->FreezeRotation() && !body->UseGravity() && !body->IsKinematic());
  // Asked for by the base class, and the sphere collider is found.
  auto* key = engine.Find("/Key")->GetComponent<Collider>();
  EXPECT_TRUE(key->IsTrigger());
  EXPECT_EQ(key->AttachedRigidbody(), nullptr);
  EXPECT_EQ(engine.Find("/Door")->GetComponent<BoxCollider>()->Size(), Vec3(1, 3, 4));
  const auto& shape = engine.Find("/Block")->GetComponent<WallChainCollider>()->GetWorldShape();
  // Three points of an open chain make two segments; closing it would add a third.
  EXPECT_EQ(shape.segments.size(), 2u);
  EXPECT_FLOAT_EQ(shape.yLow, -1);
  EXPECT_FLOAT_EQ(shape.yHigh, 2);
}

// The field names only the base class Collider, so any shape on the object at that path will do.
// In the second scene the object exists but has no collider, and loading must fail with a message
// that names the path and the missing type.
TEST(PhysicsScene, ReferencesToCollidersOfAnyShapeResolveOrSayWhatIsMissing) {
  SceneFolder folder("tc_physics_reference_assets");
  folder.Write("Key", R"({"objects": [
    {"name": "Key", "components": [{"type": "ColliderHolder", "_collider": "/Key/Open"}], "children": [
      {"name": "Open", "components": [{"type": "SphereCollider", "_isTrigger": true}]}]}
  ]})");
  folder.Write("Broken", R"({"objects": [
    {"name": "Key", "components": [{"type": "ColliderHolder", "_collider": "/Key/Open"}], "children": [
      {"name": "Open"}]}
  ]})");
  HeadlessRunner runner(folder.Options());
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Key", &error)) << error;
  auto* holder = runner.GetEngine().Find("/Key")->GetComponent<ColliderHolder>();
  EXPECT_EQ(holder->_collider.Get(), runner.GetEngine().Find("/Key/Open")->GetComponent<SphereCollider>());
  EXPECT_FALSE(runner.LoadScene("Broken", &error));
  EXPECT_NE(error.find("object '/Key/Open' has no Collider"), std::string::npos) << error;
}

}  // namespace
}  // namespace tc
