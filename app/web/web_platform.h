// The browser's side of the app: what the page gives the game through Emscripten — the WebGL 2
// context on the page's canvas, the finger and the mouse, the tab's visibility, browser storage,
// Web Audio and the vibration motor. Each part is small and sits behind an interface the app core
// already uses (Input, AudioOutput, Haptics, the data folder).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/core/math.h"
#include "engine/platform/sdk.h"

namespace tc {

class Input;

// The page's address as command-line words: "?autoplay&levels=2&seed=7" reads as
// "--autoplay --levels 2 --seed 7", so the page takes the desktop's options and messages.
std::vector<std::string> OptionWordsFromQuery(std::string_view query);

// The canvas's size in drawable pixels (its CSS size times the device pixel ratio).
struct CanvasSize {
  int width = 0;
  int height = 0;
};
CanvasSize MeasureCanvas();

// CSS pixels from the canvas's top left, y down, to the engine's pointer pixels (y up), and back.
Vec2 PageToPointer(Vec2 page);
Vec2 PointerToPage(Vec2 pointer);

// Finger and mouse on the canvas as the engine's one pointer: the first finger down drives it
// until it lifts and every other is ignored meanwhile; the mouse counts while no finger is down.
class WebPointer {
 public:
  explicit WebPointer(Input& input);
  WebPointer(const WebPointer&) = delete;
  WebPointer& operator=(const WebPointer&) = delete;
  ~WebPointer();

  // A touch or a mouse event at `x`, `y` CSS pixels from the canvas's top left.
  void FingerDown(std::int64_t finger, float x, float y);
  void FingerMove(std::int64_t finger, float x, float y);
  void FingerUp(std::int64_t finger, float x, float y);
  void MouseDown(float x, float y);
  void MouseMove(float x, float y);
  void MouseUp(float x, float y);

 private:
  // Hands the canvas's touch and mouse events to `pointer`, or to nobody.
  static void Listen(WebPointer* pointer);
  // CSS pixels, y down, as pointer pixels of the drawable, y up.
  Vec2 ToPointer(float x, float y) const;

  Input& _input;
  std::optional<std::int64_t> _finger;
  bool _mouseHeld = false;
};

// One-shots through Web Audio. The browser keeps sound locked until the player first touches the
// page; the page unlocks it then, and what played before is simply not heard.
class WebAudioOutput final : public AudioOutput {
 public:
  void Play(const OneShot& oneShot) override;
  // Stops the sound while the tab is hidden, and starts it again.
  void SetPaused(bool paused);
};

// The vibration interface, where the browser has one (the journal still records every pulse).
class WebHaptics final : public Haptics {
 public:
  void Pulse(HapticType type) override;
};

// The data folder in the browser's IndexedDB: loaded before the game starts, and written back
// whenever the game has changed a file in it, as the desktop writes its files.
class BrowserStorage {
 public:
  static constexpr const char* kFolder = "/data";

  // Mounts the folder and reads it in; `ready` runs (from the browser's event loop) once it is there.
  static void Load(void (*ready)());
  // After a frame: writes the folder back when a file in it changed since the last look.
  void AfterFrame();
  // Writes it back now, whatever changed (the tab is being hidden or closed).
  static void Flush();

 private:
  std::string _lastSeen;
};

}  // namespace tc
