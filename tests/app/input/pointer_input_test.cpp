// Mouse and fingers drive the one pointer: pixels, y up, origin bottom left; the first finger owns
// it, and the mouse events SDL makes up from touches are not counted twice. A quick flick, its press
// and its move in one frame, steers the digger the way it moved.
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "app/desktop/pointer_input.h"
#include "engine/core/input.h"
#include "game/ui/game_ui.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x, event.motion.y = y, event.motion.which = which;
  } else {
    event.button.x = x, event.button.y = y, event.button.which = which, event.button.button = SDL_BUTTON_LEFT;
  }
  return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = id;
  event.tfinger.x = x, event.tfinger.y = y;
  return event;
}

class Pointer : public testing::Test {
 protected:
  void SetUp() override { pointer.SetSizes(540, 960, 1080, 1920); }
  PointerInput pointer;
  Input input;
};

TEST_F(Pointer, MouseGivesDrawablePixelsWithYUp) {
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), input);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vec2(20, 1920));
  pointer.Handle(Mouse(SDL_MOUSEMOTION, 270, 960), input);
  pointer.Handle(Mouse(SDL_MOUSEBUTTONUP, 270, 960), input);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_FALSE(input.PointerHeld());
  EXPECT_EQ(input.PointerPosition(), Vec2(540, 0));
}

TEST_F(Pointer, FirstFingerOwnsThePointerAndTouchMiceAreIgnored) {
  pointer.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), input);
  pointer.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), input);
  pointer.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), input);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerPressedThisFrame());
  EXPECT_EQ(input.PointerPosition(), Vec2(270, 480));

  pointer.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), input);
  pointer.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), input);
  pointer.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), input);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerHeld());
  EXPECT_FALSE(input.PointerReleasedThisFrame());
  EXPECT_EQ(input.PointerPosition(), Vec2(540, 960));

  pointer.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.0f), input);
  input.BeginFrame();
  EXPECT_TRUE(input.PointerReleasedThisFrame());
  EXPECT_EQ(input.PointerPosition(), Vec2(540, 1920));
}

TEST_F(Pointer, OtherEventsAreNotPointerEvents) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  EXPECT_FALSE(pointer.Handle(key, input));
}

// A level with a touch area, its window half the drawable's size as in the tests above.
class PointerSteering : public PlayFixture {
 protected:
  void SetUp() override {
    LaunchWith(LevelObjectsWithTouchArea());
    // The opening curtain takes touches for its first half second.
    StepSeconds(0.6);
    pointer.SetSizes(540, 960, 1080, 1920);
  }
  void Send(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) pointer.Handle(event, GetEngine().GetInput());
  }
  PointerInput pointer;
};

TEST_F(PointerSteering, AFlickWithinOneFrameSteersTheWayItMoved) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> flick;  // all before one frame
    SDL_Event lift;
    float direction;  // +1 right, -1 left
  };
  const Case cases[] = {
      {"mouse flick right",
       {Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), Mouse(SDL_MOUSEMOTION, 420, 480)},
       Mouse(SDL_MOUSEBUTTONUP, 420, 480),
       1},
      {"finger flick left",
       {Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f)},
       Finger(SDL_FINGERUP, 7, 0.25f, 0.5f),
       -1},
  };
  Node& body = Object("/Player").GetNode();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vec3 from = body.Position();
    Send(c.flick);
    // The pointer rests now: no more events while the button or finger is held.
    StepSeconds(1);
    EXPECT_TRUE(GameUI::Instance->IsMovingPlayer());
    Vec3 moved = body.Position() - from;
    EXPECT_GT(moved.x * c.direction, 2);
    EXPECT_NEAR(moved.z, 0, 0.5);
    Send({c.lift});
    StepSeconds(0.5);
    EXPECT_FALSE(GameUI::Instance->IsMovingPlayer());
  }
}

TEST_F(PointerSteering, AFlickLiftedAndANewTouchInOneFrameNeverSteersTheLiftedWay) {
  // The new touch goes down where the first flick ended and moves back a little. Whether the HUD
  // goes on steering a touch that came in the frame of a lift is its own affair; heading off the
  // lifted flick's way would be wrong either way.
  Send({Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), Mouse(SDL_MOUSEMOTION, 420, 480), Mouse(SDL_MOUSEBUTTONUP, 420, 480),
        Mouse(SDL_MOUSEBUTTONDOWN, 420, 480), Mouse(SDL_MOUSEMOTION, 320, 480)});
  Node& body = Object("/Player").GetNode();
  Vec3 from = body.Position();
  StepSeconds(1);
  Vec3 moved = body.Position() - from;
  EXPECT_LE(moved.x, 0.01);
  EXPECT_NEAR(moved.z, 0, 0.5);
}

}  // namespace
}  // namespace tc
