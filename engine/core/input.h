// Input: the one pointer (mouse or finger) in screen pixels, y up, origin at the bottom left.
#pragma once

#include "engine/core/math.h"

namespace tc {

struct Screen {
  int width = 540;
  int height = 960;
};

class Input {
 public:
  // Fed by the app or the bot between frames; several presses and lifts may come before a frame.
  // A frame with a press shows the pointer where the latest press went down.
  void PressAt(Vec2 position);
  void MoveTo(Vec2 position);
  void Release();

  // Read during a frame.
  bool PointerHeld() const { return _held; }
  bool PointerPressedThisFrame() const { return _pressedThisFrame; }
  bool PointerReleasedThisFrame() const { return _releasedThisFrame; }
  Vec2 PointerPosition() const { return _position; }

  // The first step of a frame: what came in since the last frame becomes this frame's state.
  void BeginFrame();

 private:
  Vec2 _position{0};
  Vec2 _pendingPosition{0};
  Vec2 _pressPosition{0};  // where the latest pending press went down
  bool _held = false;
  bool _pendingHeld = false;
  bool _pendingPress = false;
  bool _pendingRelease = false;
  bool _pressedThisFrame = false;
  bool _releasedThisFrame = false;
};

}  // namespace tc
