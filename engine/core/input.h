// Input: the one pointer (mouse or finger) in screen pixels, y up, origin at the bottom left.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/math.h"

namespace tc {

struct Screen {
  int width = 540;
  int height = 960;
};

// The game reads the pointer on whole pixels, whatever fed it (a mouse, a finger on a phone's
// fractional pixels, the bot's computed finger): a run's recording then holds exactly what the
// game read, in small steps. Positions stay within this many pixels of the origin.
constexpr float kFarthestPointer = 1 << 20;
Vec2 OnWholePixels(Vec2 position);

// The pointer as it stands between two frames: what the last frame read, and where the next one
// will see it if nothing more comes in.
struct PointerState {
  bool held = false;
  Vec2 position{0};
  Vec2 pending{0};
};

// What the player asks of the game outside the pointer: a key or the back action toggling the pause
// panel, or the window losing focus (the panel is up when they come back).
enum class PauseRequest : std::uint8_t { Toggle, Away };

// Sees everything fed to the input, and each frame as it starts: a run's recorder.
class InputTap {
 public:
  virtual ~InputTap() = default;
  virtual void Pressed(Vec2 position) = 0;
  virtual void Moved(Vec2 position) = 0;
  virtual void Released() = 0;
  virtual void PauseRequested(PauseRequest request) = 0;
  virtual void FrameStarted(float realSeconds, Screen screen) = 0;
  // A scene is about to be built into the engine, the last one gone: a level starts from here.
  virtual void SceneStarting(std::string_view name) = 0;
};

class Input {
 public:
  // Null: nothing is watching.
  void SetTap(InputTap* tap) { _tap = tap; }
  InputTap* Tap() const { return _tap; }

  // Fed by the app or the bot between frames; several presses and lifts may come before a frame.
  // A frame with a press shows the pointer where the latest press went down. Positions are taken
  // on whole pixels.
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

  // Between frames only: where the pointer stands, and the same put back (a replay that starts
  // at a level).
  PointerState State() const { return PointerState{_held, _position, _pendingPosition}; }
  void Restore(const PointerState& state);

 private:
  InputTap* _tap = nullptr;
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
