// Mouse and fingers drive the one pointer: pixels, y up, origin bottom left; the first finger owns
// it, and the mouse events SDL makes up from touches are not counted twice.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/pointer_input.h"
#include "engine/core/input.h"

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

}  // namespace
}  // namespace tc
