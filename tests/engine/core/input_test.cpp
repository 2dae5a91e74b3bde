// Injected pointer input as a frame sees it, and the headless runner's stepping and seed.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// Checks how pointer events sent between frames look to the frame that follows, and how the
// headless runner counts steps and repeats its random numbers. Events go into Input as they come,
// and the start of a frame turns them into one state: held, the two edges and a position. The
// first test reads that state through a behaviour in a running engine; the second drives Input
// alone, calling BeginFrame itself. PointerState holds either what was seen or what is expected.
struct PointerState {
  bool held;
  bool pressed;
  bool released;
  Vec2 position;
};

// Notes what each Update saw of the pointer.
class PointerProbe : public Behaviour {
 public:
  // Adds one entry per frame, so an index into seen is also the number of the step that made it.
  void Update() override {
    const Input& input = GetEngine().GetInput();
    seen.push_back({input.PointerHeld(), input.PointerPressedThisFrame(), input.PointerReleasedThisFrame(),
                    input.PointerPosition()});
  }
  std::vector<PointerState> seen;
};

TEST(PointerInput, EachPressAndReleaseIsSeenByExactlyOneFrame) {
  HeadlessRunner runner;
  auto& probe = runner.GetEngine().CreateObject("P").AddComponent<PointerProbe>();
  Input& input = runner.GetEngine().GetInput();
  runner.Step();
  input.PressAt({10, 20});
  runner.Step();
  input.MoveTo({30, 40});
  runner.Step();
  // No event came in before this step: the press edge is gone, while held and the position stay.
  runner.Step();
  input.Release();
  runner.Step();
  // A tap that begins and ends between two frames still shows both edges.
  input.PressAt({5, 5});
  input.Release();
  runner.Step();
  runner.Step();
  ASSERT_EQ(probe.seen.size(), 7u);
  struct Expected {
    bool held, pressed, released;
    Vec2 position;
  };
  // One row per step. In the sixth, the tap is already over, so held is false although both edges
  // show.
  const Expected expected[] = {{false, false, false, {0, 0}},  {true, true, false, {10, 20}},
                               {true, false, false, {30, 40}}, {true, false, false, {30, 40}},
                               {false, false, true, {30, 40}}, {false, true, true, {5, 5}},
                               {false, false, false, {5, 5}}};
  for (size_t i = 0; i < probe.seen.size(); ++i) {
    EXPECT_EQ(probe.seen[i].held, expected[i].held) << "frame " << i;
    EXPECT_EQ(probe.seen[i].pressed, expected[i].pressed) << "frame " << i;
    EXPECT_EQ(probe.seen[i].released, expected[i].released) << "frame " << i;
    EXPECT_EQ(probe.seen[i].position, expected[i].position) << "frame " << i;
  }
}

// What a frame sees when several pointer events came in since the last one: a press shows where it
// went down, and the moves after it show from the next frame on.
TEST(PointerInput, APressShowsWhereItWentDownThoughMovesFollowBeforeTheFrame) {
  enum Kind { Press, Move, Release };
  struct Event {
    Kind kind;
    Vec2 at;
  };
  struct Case {
    const char* name;
    // Each inner list holds the events that arrive before one frame; an empty list is a frame with
    // no news. There must be as many lists as expected states, because both are read with the same
    // index.
    std::vector<std::vector<Event>> frames;
    std::vector<PointerState> expected;  // one per frame
  };
  const Case cases[] = {
      {"a flick: press and move",
       {{{Press, {10, 20}}, {Move, {30, 20}}, {Move, {50, 20}}}, {}},
       {{true, true, false, {10, 20}}, {true, false, false, {50, 20}}}},
      {"a flick lifted at once is a tap",
       {{{Press, {10, 20}}, {Move, {50, 20}}, {Release, {}}}, {}},
       {{false, true, true, {10, 20}}, {false, false, false, {50, 20}}}},
      {"a flick, a lift and a new touch",
       {{{Press, {10, 20}}, {Move, {50, 20}}, {Release, {}}, {Press, {70, 80}}, {Move, {90, 80}}}, {}},
       {{true, true, true, {70, 80}}, {true, false, false, {90, 80}}}},
      {"a held finger lifted and put down again",
       {{{Press, {10, 20}}}, {{Move, {30, 20}}, {Release, {}}, {Press, {70, 80}}, {Move, {90, 80}}}, {}},
       {{true, true, false, {10, 20}}, {true, true, true, {70, 80}}, {true, false, false, {90, 80}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Input for each case, so no finger stays down from the one before.
    Input input;
    for (size_t frame = 0; frame < c.frames.size(); ++frame) {
      for (const Event& event : c.frames[frame]) {
        if (event.kind == Press) input.PressAt(event.at);
        if (event.kind == Move) input.MoveTo(event.at);
        if (event.kind == Release) input.Release();
      }
      // Must follow the frame's events and precede the checks. In the third case the frame shows
      // the second press at (70, 80), and the move to (90, 80) shows one frame later.
      input.BeginFrame();
      const PointerState& expected = c.expected[frame];
      EXPECT_EQ(input.PointerHeld(), expected.held) << "frame " << frame;
      EXPECT_EQ(input.PointerPressedThisFrame(), expected.pressed) << "frame " << frame;
      EXPECT_EQ(input.PointerReleasedThisFrame(), expected.released) << "frame " << frame;
      EXPECT_EQ(input.PointerPosition(), expected.position) << "frame " << frame;
    }
  }
}

TEST(Runner, StepUntilStopsWhenTheConditionHoldsAndTheSeedRepeats) {
  RunnerOptions options;
  options.seed = 42;
  options.screen = {720, 1280};
  HeadlessRunner first(options);
  HeadlessRunner second(options);
  EXPECT_EQ(first.GetEngine().GetScreen().width, 720);
  // Stops at frame 5, short of the limit of 10; the call below never meets its condition, runs its
  // 3 frames and returns false, giving 8.
  EXPECT_TRUE(first.StepUntil([&] { return first.FramesRun() == 5; }, 10));
  EXPECT_EQ(first.FramesRun(), 5);
  EXPECT_FALSE(first.StepUntil([] { return false; }, 3));
  EXPECT_EQ(first.FramesRun(), 8);
  for (int i = 0; i < 10; ++i) {
    // The first runner has run 8 frames and the second none, so this also shows that stepping an
    // empty engine draws no random numbers.
    EXPECT_EQ(first.GetEngine().GetRandom().Range(0, 1000), second.GetEngine().GetRandom().Range(0, 1000));
  }
}

}  // namespace
}  // namespace tc
