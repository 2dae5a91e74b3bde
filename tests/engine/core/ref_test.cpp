// Ref<T>: weak handles that read as absent once their target is destroyed.
#include <gtest/gtest.h>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

class Part : public Behaviour {
 public:
  // The way a singleton keeps its instance: a Ref, so a destroyed one reads as absent.
  static inline Ref<Part> Instance;
  void Awake() override { Instance = this; }
};

TEST(Refs, ObjectNodeAndComponentRefsFailTogetherAtEndOfFrame) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  GameObject& parent = engine.CreateObject("Parent");
  GameObject& child = engine.CreateObject("Child", &parent.GetNode());
  Part& part = child.AddComponent<Part>();
  Ref<GameObject> object = child;
  Ref<Node> node = child.GetNode();
  Ref<Part> component = part;
  Ref<Behaviour> base = component;
  EXPECT_EQ(Part::Instance.Get(), &part);

  engine.Destroy(parent);
  EXPECT_FALSE(parent.IsAlive());
  EXPECT_TRUE(object) << "the object itself goes at the end of the frame";
  runner.Step();
  EXPECT_FALSE(object);
  EXPECT_FALSE(node);
  EXPECT_FALSE(component);
  EXPECT_FALSE(base);
  EXPECT_FALSE(Part::Instance);
  EXPECT_EQ(component.Get(), nullptr);
  EXPECT_TRUE(engine.RootObjects().empty());
}

// Handles are made for a target only when the first Ref is taken: one first taken while its target
// is being torn down must read absent from the start.
class Witness : public Component {
 public:
  GameObject* watched = nullptr;
  // What the Refs taken in OnDestroy read, written where the test can look after the teardown.
  bool* objectSeen = nullptr;
  bool* componentSeen = nullptr;

 protected:
  void OnDestroy() override {
    *objectSeen = static_cast<bool>(Ref<GameObject>(watched));
    *componentSeen = static_cast<bool>(Ref<Component>(watched->Components().front().get()));
  }
};

TEST(Refs, FirstTakenAfterTheTargetWasDestroyed) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  GameObject& parent = engine.CreateObject("Parent");
  GameObject& first = engine.CreateObject("First", &parent.GetNode());
  first.AddComponent<Part>();
  GameObject& second = engine.CreateObject("Second", &parent.GetNode());
  bool objectSeen = true, componentSeen = true;
  Witness& witness = second.AddComponent<Witness>();
  witness.watched = &first;
  witness.objectSeen = &objectSeen;
  witness.componentSeen = &componentSeen;

  engine.Destroy(parent);
  runner.Step();
  // Children are torn down in order, so the first was gone when the second looked at it.
  EXPECT_FALSE(objectSeen);
  EXPECT_FALSE(componentSeen);
}

TEST(Refs, CopiesAndEmptyRefs) {
  HeadlessRunner runner;
  Ref<Part> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(empty == nullptr);
  GameObject& object = runner.GetEngine().CreateObject("A");
  Ref<Part> a = object.AddComponent<Part>();
  Ref<Part> b = a;
  EXPECT_TRUE(a == b);
  b.Reset();
  EXPECT_FALSE(b);
  EXPECT_TRUE(a);
}

}  // namespace
}  // namespace tc
