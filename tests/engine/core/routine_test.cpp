// Routines and delayed calls: when they step, what stops them, and what game time they follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// Headless engines are stepped frame by frame here, and routines are judged by the text they leave
// in one shared list. Coroutines started on a Runner push a line at each step, delayed calls push
// theirs through its plain methods, and the tests compare the list with what the stepped frames
// should have produced. Entries with a frame number after the @ show when something resumed.
// Because the list is global, the fixture empties it before each test, and a test that loops over
// cases has to empty it itself.
std::vector<std::string> steps;

class Runner : public Behaviour {
 public:
  // The name is taken by value so that the coroutine keeps its own copy; a reference to the
  // caller's temporary string would dangle after the first suspension. The loop has no end, so
  // this routine runs until something stops it.
  Routine Ticker(std::string name) {
    for (;;) {
      steps.push_back(name);
      co_await NextFrame{};
    }
  }
  Routine Waiter(double seconds) {
    steps.push_back("before");
    co_await Wait{seconds};
    steps.push_back("after@" + std::to_string(GetEngine().GetTime().frameCount));
  }
  Routine Deactivator(GameObject* victim) {
    steps.push_back("deactivate");
    victim->SetActive(false);
    co_await NextFrame{};
    steps.push_back("deactivator resumed");
  }
  // Starts a nested routine whose first step switches this very object off.
  Routine Outer() {
    steps.push_back("outer");
    // The nested routine runs up to its first suspension before this call returns, so the object
    // is already inactive on the next line while this body is still executing. The body must
    // therefore stay valid until it suspends.
    StartRoutine(Deactivator(&GetGameObject()));
    steps.push_back("outer after nested start");
    co_await NextFrame{};
    steps.push_back("outer resumed");
  }
  Routine Failing() {
    // Suspending first makes the throw happen while the engine steps the routine, not inside the
    // test's own call to StartRoutine.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  }

  void Note() { steps.push_back("call@" + std::to_string(GetEngine().GetTime().frameCount)); }
  void First() { steps.push_back("First"); }
  void Second() { steps.push_back("Second"); }
};

class Routines : public testing::Test {
 protected:
  void SetUp() override { steps.clear(); }
  Engine& GetEngine() { return _runner.GetEngine(); }
  Runner& NewRunner(const char* name = "R") { return GetEngine().CreateObject(name).AddComponent<Runner>(); }
  HeadlessRunner _runner;
};

TEST_F(Routines, FirstStepRunsInsideStartAndEachLaterStepOncePerFrame) {
  Runner& runner = NewRunner();
  RoutineHandle handle = runner.StartRoutine(runner.Ticker("t"));
  EXPECT_EQ(steps, (std::vector<std::string>{"t"}));
  EXPECT_TRUE(handle.IsRunning());
  _runner.Step(3);
  // One entry from the start plus one for each of the three frames.
  EXPECT_EQ(steps.size(), 4u);
  handle.Stop();
  EXPECT_FALSE(handle.IsRunning());
  _runner.Step(2);
  EXPECT_EQ(steps.size(), 4u);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, WaitResumesAtTheFirstFrameItsTimeHasPassed) {
  struct Case {
    double seconds;
    std::int64_t resumeFrame;
  };
  // Started outside a frame, after frame 0; each frame is 1/60 s.
  for (Case c : {Case{0, 1}, Case{-1, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{0.5, 30}, Case{1, 60}}) {
    steps.clear();
    // A fresh engine for each case restarts the frame count, so resumeFrame can be an absolute
    // number. With 0.02 s, frame 1 ends at about 0.0167 s, which is too early, and frame 2 at
    // about 0.0333 s, so the wait ends in frame 2.
    HeadlessRunner run;
    Runner& runner = run.GetEngine().CreateObject("R").AddComponent<Runner>();
    runner.StartRoutine(runner.Waiter(c.seconds));
    ASSERT_EQ(steps, (std::vector<std::string>{"before"})) << c.seconds;
    run.Step(100);
    EXPECT_EQ(steps.back(), "after@" + std::to_string(c.resumeFrame)) << "wait " << c.seconds;
  }
}

TEST_F(Routines, ZeroWaitInsideAFrameStillResumesNextFrame) {
  Runner& runner = NewRunner();
  _runner.Step();
  class Starter : public Behaviour {
   public:
    void Update() override {
      // Update runs again in later frames; without this guard each of them would start another
      // waiter and add another "before".
      if (_started) return;
      _started = true;
      Runner* runner = GetGameObject().GetComponent<Runner>();
      runner->StartRoutine(runner->Waiter(0));
    }
    bool _started = false;
  };
  runner.GetGameObject().AddComponent<Starter>();
  _runner.Step(3);
  // Starter's first Update is in frame 2; the wait of 0 started there resumes in frame 3.
  EXPECT_EQ(steps, (std::vector<std::string>{"before", "after@3"}));
}

TEST_F(Routines, TimeScaleZeroFreezesWaitsButNotNextFrame) {
  Runner& runner = NewRunner();
  runner.StartRoutine(runner.Waiter(0.1));
  runner.Invoke(&Runner::Note, "Note", 0.1f);
  runner.StartRoutine(runner.Ticker("t"));
  GetEngine().SetTimeScale(0);
  _runner.Step(120);
  // One tick at the start and 120 from the frames. With the single "before" that makes the 122
  // entries expected below.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "t"), 121);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "before"), 1);
  EXPECT_EQ(steps.size(), 122u) << "neither the wait nor the delayed call moved";
  EXPECT_EQ(GetEngine().GetTime().time, 0.0);
  GetEngine().SetTimeScale(1);
  // Six frames of 1/60 s make up the 0.1 s. Frames kept counting while time stood still, so both
  // the wait and the call land in frame 120 + 6 = 126.
  _runner.Step(6);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "after@126"), steps.end());
  EXPECT_NE(std::find(steps.begin(), steps.end(), "call@126"), steps.end());
}

TEST_F(Routines, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
  Runner& a = NewRunner("A");
  Runner& b = NewRunner("B");
  RoutineHandle onA = a.StartRoutine(a.Ticker("a"));
  RoutineHandle onB = b.StartRoutine(b.Ticker("b"));
  a.GetGameObject().SetActive(false);
  EXPECT_FALSE(onA.IsRunning());
  GetEngine().Destroy(b.GetGameObject());
  _runner.Step();
  EXPECT_FALSE(onB.IsRunning());
  // The first "a" and "b" come from the two starts; the stepped frame adds only the second "b".
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b", "b"})) << "b steps in the frame its destruction was asked";

  // Reactivation does not bring a routine back, and an inactive object starts none.
  a.GetGameObject().SetActive(true);
  EXPECT_FALSE(onA.IsRunning());
  a.GetGameObject().SetActive(false);
  EXPECT_FALSE(a.StartRoutine(a.Ticker("late")).IsRunning());
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, NestedRoutineThatSwitchesItsObjectOffStopsBothSafely) {
  Runner& runner = NewRunner();
  RoutineHandle outer = runner.StartRoutine(runner.Outer());
  EXPECT_EQ(steps, (std::vector<std::string>{"outer", "deactivate", "outer after nested start"}));
  // Outer reached its own suspension after the object went inactive, and it counts as stopped all
  // the same. Neither "resumed" line may show up in the frames that follow.
  EXPECT_FALSE(outer.IsRunning());
  _runner.Step(2);
  EXPECT_EQ(steps.size(), 3u);
  EXPECT_EQ(GetEngine().Routines().RunningCount(), 0u);
}

TEST_F(Routines, RoutineThatThrowsEndsWithALogLineAndOthersRunOn) {
  auto sink = std::make_shared<MemoryLogSink>();
  _runner.GetPlatform().Log().AddSink(sink);
  Runner& runner = NewRunner();
  RoutineHandle failing = runner.StartRoutine(runner.Failing());
  runner.StartRoutine(runner.Ticker("t"));
  _runner.Step(2);
  EXPECT_FALSE(failing.IsRunning());
  EXPECT_TRUE(sink->Contains("boom"));
  // The ticker's start and two frames give three entries, and the failing routine pushes none, so
  // the exception cost the other routine no step.
  EXPECT_EQ(steps.size(), 3u);
}

TEST_F(Routines, DelayedCallsRunEarliestFirstTiesInSchedulingOrder) {
  Runner& runner = NewRunner();
  runner.Invoke(&Runner::Second, "Second", 0.1f);
  runner.Invoke(&Runner::First, "First", 0.05f);
  runner.Invoke(&Runner::Second, "Second", 0.05f);
  runner.Invoke(&Runner::First, "First", 0.1f);
  EXPECT_EQ(GetEngine().PendingDelayedCalls(), 4u);
  _runner.Step(10);
  // The calls due at 0.05 s come first, in the order they were scheduled: First, Second. Those due
  // at 0.1 s follow as Second, First, which shows that ties are not ordered by name. Ten frames,
  // about 0.167 s, cover both times.
  EXPECT_EQ(steps, (std::vector<std::string>{"First", "Second", "Second", "First"}));
}

TEST_F(Routines, DelayedCallSurvivesDeactivationAndIsDroppedOnDestroy) {
  Runner& kept = NewRunner("Kept");
  Runner& gone = NewRunner("Gone");
  kept.Invoke(&Runner::Note, "Note", 0.5f);
  gone.Invoke(&Runner::Note, "Note", 0.5f);
  kept.GetGameObject().SetActive(false);
  GetEngine().Destroy(gone.GetGameObject());
  _runner.Step(40);
  // Half a second is 30 frames. A single entry after 40 frames means the inactive object's call
  // ran and the destroyed one's did not.
  EXPECT_EQ(steps, (std::vector<std::string>{"call@30"}));
  EXPECT_EQ(GetEngine().PendingDelayedCalls(), 0u);
}

}  // namespace
}  // namespace tc
