// Lifecycle hooks and the order of one frame's phases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// Checks when the engine calls each hook, in what order a frame runs its phases, and which
// components its searches return. Behaviours and a module append a word to this shared list
// whenever they are called, and the tests compare the whole list with the expected sequence, so an
// extra call fails as surely as a missing one. Tests clear it between stages to look at one stage
// alone. The search tests use empty marker components and compare addresses instead.
std::vector<std::string> calls;

// Records every hook it hears, prefixed with its object's name.
class Recorder : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { calls.push_back(GetGameObject().Name() + "." + hook); }
};

// Marks each phase of the frame it can see into.
class PhaseProbe : public Behaviour {
 public:
  // Sets going the two things that recur by themselves: a call with no delay, which asks for
  // itself again each time, and an endless routine. In the frames the test compares, each shows up
  // once per frame, so a repeat asked for with a delay of 0 waits for the next frame.
  void Start() override {
    calls.push_back("Start");
    Invoke(&PhaseProbe::Delayed, "Delayed", 0);
    StartRoutine(Loop());
  }
  void FixedUpdate() override { calls.push_back("FixedUpdate"); }
  void Update() override { calls.push_back("Update"); }
  void LateUpdate() override { calls.push_back("LateUpdate"); }
  void OnDestroy() override { calls.push_back("OnDestroy"); }
  void Delayed() {
    calls.push_back("Delayed");
    Invoke(&PhaseProbe::Delayed, "Delayed", 0);
  }
  Routine Loop() {
    for (;;) {
      // The wait comes before the note, so starting the routine records nothing by itself.
      co_await NextFrame{};
      calls.push_back("Routine");
    }
  }
};

// Notes the input, physics and navigation phases, which the probe behaviour has no hook for.
class ProbeModule : public EngineModule {
 public:
  explicit ProbeModule(Engine&) {}
  void OnInput() override { calls.push_back("Input"); }
  void OnPhysicsStep(float) override { calls.push_back("Physics"); }
  void OnNavigationStep(float) override { calls.push_back("Navigation"); }
};

class Lifecycle : public testing::Test {
 protected:
  // The list outlives each test, so what an earlier one left in it must go.
  void SetUp() override { calls.clear(); }
  Engine& GetEngine() { return _runner.GetEngine(); }
  HeadlessRunner _runner;
};

TEST_F(Lifecycle, HooksRunInOrderAndStartOnlyOnce) {
  GameObject& object = GetEngine().CreateObject("A");
  object.AddComponent<Recorder>();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable"}));
  // With this step length each frame runs exactly one FixedUpdate, which the expected lists depend
  // on.
  GetEngine().SetFixedDeltaTime(1.0f / 60.0f);
  _runner.Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                                             "A.LateUpdate", "A.FixedUpdate", "A.Update", "A.LateUpdate"}));

  calls.clear();
  object.SetActive(false);
  _runner.Step();
  object.SetActive(true);
  // Switching off and on repeats neither Awake nor Start, and the frame spent inactive adds no
  // call.
  EXPECT_EQ(calls, (std::vector<std::string>{"A.OnDisable", "A.OnEnable"}));

  calls.clear();
  GetEngine().Destroy(object);
  EXPECT_TRUE(calls.empty()) << "destruction waits for the end of the frame";
  _runner.Step();
  // The object still gets its whole last frame. Start is missing too, though this is the first
  // frame since it was switched back on.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesWhenFirstActivated) {
  GameObject& parent = GetEngine().CreateObject("Parent");
  // Switched off before the child exists: the child itself is never switched off, but it is
  // inactive through its parent, so even Awake is held back.
  parent.SetActive(false);
  GameObject& child = GetEngine().CreateObject("Child", &parent.GetNode());
  child.AddComponent<Recorder>();
  _runner.Step(3);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);
  // Both hooks run inside SetActive, without a step; Start waits for the next frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"Child.Awake", "Child.OnEnable"}));
  calls.clear();
  _runner.Step();
  EXPECT_EQ(calls.front(), "Child.Start");

  // Destroying an object that never woke tells it nothing.
  calls.clear();
  GameObject& sleeper = GetEngine().CreateObject("Sleeper");
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>();
  GetEngine().Destroy(sleeper);
  _runner.Step();
  // Child is still alive and records this frame too, so only names are checked rather than an
  // empty list.
  for (const std::string& call : calls) EXPECT_FALSE(call.starts_with("Sleeper")) << call;
}

TEST_F(Lifecycle, DisabledBehaviourStartsOnlyOnceEnabled) {
  GameObject& object = GetEngine().CreateObject("A");
  auto& recorder = object.AddComponent<Recorder>();
  recorder.SetEnabled(false);
  // Adding the component and disabling it have already called hooks; clearing now leaves just what
  // the steps add.
  calls.clear();
  _runner.Step(2);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(recorder.HasStarted());
  recorder.SetEnabled(true);
  _runner.Step();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0], "A.OnEnable");
  EXPECT_EQ(calls[1], "A.Start");
}

TEST_F(Lifecycle, FrameRunsItsPhasesInOrder) {
  // Asking for the module creates it, so this must come before the frames being recorded.
  GetEngine().Module<ProbeModule>();
  GetEngine().SetFixedDeltaTime(1.0f / 60.0f);
  GameObject& object = GetEngine().CreateObject("Probe");
  object.AddComponent<PhaseProbe>();
  // The first frame holds Start, which begins the delayed call and the routine; it is cleared away
  // so that the list shows only settled frames.
  _runner.Step();
  calls.clear();
  _runner.Step();
  GetEngine().Destroy(object);
  _runner.Step();
  // Two frames of eight phases each. The object is destroyed before the second, yet its delayed
  // call and routine still run in it, and OnDestroy comes after LateUpdate.
  EXPECT_EQ(calls, (std::vector<std::string>{"Input", "FixedUpdate", "Physics", "Update", "Delayed", "Routine",
                                             "Navigation", "LateUpdate", "Input", "FixedUpdate", "Physics", "Update",
                                             "Delayed", "Routine", "Navigation", "LateUpdate", "OnDestroy"}));
}

// Adds a Recorder to a fresh object from inside its Update.
class Spawner : public Behaviour {
 public:
  void Update() override {
    // Without this guard every frame would create another object and the list would keep growing.
    if (_spawned) return;
    _spawned = true;
    GetEngine().CreateObject("Spawned").AddComponent<Recorder>();
  }

 private:
  bool _spawned = false;
};

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  GetEngine().CreateObject("S").AddComponent<Spawner>();
  _runner.Step();
  // Awake and OnEnable at once; no Update or LateUpdate before Start.
  EXPECT_EQ(calls, (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}));
  calls.clear();
  _runner.Step();
  EXPECT_EQ(calls,
            (std::vector<std::string>{"Spawned.Start", "Spawned.FixedUpdate", "Spawned.Update", "Spawned.LateUpdate"}));
}

class Marker : public Behaviour {};
// Derived from Marker, so a search for Marker must find it, while a search for OtherMarker must
// leave plain markers out.
class OtherMarker : public Marker {};

TEST_F(Lifecycle, FindAllReportsActiveEnabledComponentsInCreationOrder) {
  GameObject& b = GetEngine().CreateObject("B");
  GameObject& a = GetEngine().CreateObject("A", &b.GetNode());
  // Components are added to B, then A, then B again, so creation order differs from the order of
  // the tree and the two kinds of search can be told apart.
  Marker& first = b.AddComponent<Marker>();
  Marker& second = a.AddComponent<OtherMarker>();
  Marker& third = b.AddComponent<Marker>();
  GameObject& hidden = GetEngine().CreateObject("Hidden");
  hidden.AddComponent<Marker>();
  hidden.SetActive(false);
  Marker& disabled = a.AddComponent<Marker>();
  disabled.SetEnabled(false);

  // The marker on the hidden object and the disabled one are both left out.
  EXPECT_EQ(GetEngine().FindAll<Marker>(), (std::vector<Marker*>{&first, &second, &third}));
  EXPECT_EQ(GetEngine().FindAll<OtherMarker>().size(), 1u);
  std::vector<Marker*> walked;
  for (Marker* marker : GetEngine().EachActive<Marker>()) walked.push_back(marker);
  EXPECT_EQ(walked, GetEngine().FindAll<Marker>());
  // Depth first, each object's own components before its children's, enabled or not.
  EXPECT_EQ(b.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&first, &third, &second, &disabled}));
  EXPECT_EQ(GetEngine().FindFirst<Marker>(), &first);
  EXPECT_EQ(b.GetComponentInChildren<OtherMarker>(), &second);
  // The search starts at the object itself: A has its own marker, so B's is not reached.
  EXPECT_EQ(a.GetComponentInParent<Marker>(), &second);
  EXPECT_EQ(GetEngine().Find("/B/A"), &a);
  EXPECT_EQ(GetEngine().Find("/B/Missing"), nullptr);
}

// Searches remember their matches; components added or destroyed after a search must show.
TEST_F(Lifecycle, FindAllFollowsComponentsAddedAndDestroyedAfterASearch) {
  GameObject& a = GetEngine().CreateObject("A");
  Marker& first = a.AddComponent<Marker>();
  ASSERT_EQ(GetEngine().FindAll<Marker>(), (std::vector<Marker*>{&first}));
  // An empty result is worth asking for first: the OtherMarker added below must still turn up,
  // even if the engine remembered that there were none.
  ASSERT_EQ(GetEngine().FindAll<OtherMarker>().size(), 0u);

  GameObject& b = GetEngine().CreateObject("B");
  Marker& added = b.AddComponent<OtherMarker>();
  EXPECT_EQ(GetEngine().FindAll<Marker>(), (std::vector<Marker*>{&first, &added}));
  EXPECT_EQ(GetEngine().FindFirst<OtherMarker>(), &added);

  GetEngine().Destroy(a);
  // Destruction waits for the end of the frame, so the step is needed before the search can lose
  // the marker.
  _runner.Step();
  EXPECT_EQ(GetEngine().FindAll<Marker>(), (std::vector<Marker*>{&added}));
  GameObject& c = GetEngine().CreateObject("C");
  Marker& later = c.AddComponent<Marker>();
  // The newcomer goes last, keeping creation order after a removal.
  EXPECT_EQ(GetEngine().FindAll<Marker>(), (std::vector<Marker*>{&added, &later}));
}

}  // namespace
}  // namespace tc
