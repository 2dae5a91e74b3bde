/*
 * Carries browser events into the engine and the engine's sound, vibration and stored files out to
 * the page. Touch and mouse callbacks on the canvas reach a WebPointer in CSS pixels; it decides
 * which finger or button drives the engine's single pointer, converts the point to drawable pixels
 * with y up, and passes it to Input. The conversions read the canvas's current sizes, so they
 * follow what MeasureCanvas last set. Storage loads asynchronously: Load keeps a callback that
 * runs when the page calls tc_web_storage_loaded.
 */
#include "app/web/web_platform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>

#include <emscripten.h>
#include <emscripten/html5.h>

#include "engine/audio/audio_clip.h"
#include "engine/core/input.h"

// In platform_library.js.
extern "C" {
void tc_web_audio_play(const void* clip, const float* samples, int count, int rate, float volume);
void tc_web_audio_pause(int paused);
void tc_web_vibrate(int milliseconds);
void tc_web_storage_load(const char* folder);
void tc_web_storage_flush();
}

namespace tc {

namespace {

constexpr const char* kCanvas = "#canvas";

// A single slot: a later Load replaces the callback of an earlier one.
void (*storageReady)() = nullptr;

int PulseMilliseconds(HapticType type) {
  switch (type) {
    case HapticType::Light:
      return 10;
    case HapticType::Medium:
      return 25;
    case HapticType::Failure:
      return 60;
  }
  // Reached only by a value that matches no case above, which then gets the shortest pulse.
  return 10;
}

// Each touch event lists every finger on the screen; only the changed ones are news.
template <typename Handler>
void ForEachChangedTouch(const EmscriptenTouchEvent& event, Handler handler) {
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    if (touch.isChanged)
      handler(touch.identifier, static_cast<float>(touch.targetX), static_cast<float>(touch.targetY));
  }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto& pointer = *static_cast<WebPointer*>(self);
  ForEachChangedTouch(*event, [&](std::int64_t finger, float x, float y) {
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) pointer.FingerDown(finger, x, y);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) pointer.FingerMove(finger, x, y);
    // A cancelled touch ends like a lifted one; otherwise the pointer would stay pressed by a
    // finger that sends no more events.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) pointer.FingerUp(finger, x, y);
  });
  // Handled: the browser neither scrolls, zooms nor makes up mouse events of its own.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto& pointer = *static_cast<WebPointer*>(self);
  auto x = static_cast<float>(event->targetX), y = static_cast<float>(event->targetY);
  // Button 0 is the main button; the others neither press nor release the pointer.
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && event->button == 0) pointer.MouseDown(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) pointer.MouseMove(x, y);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && event->button == 0) pointer.MouseUp(x, y);
  return EM_TRUE;
}

}  // namespace

// Called by name from outside the C++ code, so EMSCRIPTEN_KEEPALIVE stops the linker from dropping
// it.
extern "C" EMSCRIPTEN_KEEPALIVE void tc_web_storage_loaded() {
  if (storageReady) storageReady();
}

namespace {

// "%2F" and "+" in an address are "/" and " ".
std::string DecodeQueryText(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // For "%2F" this reads "2F" in base 16 as 47, which is '/'. The hex checks above keep
      // std::stoi from throwing; a '%' without two hex digits after it is copied as it stands.
      decoded += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

std::vector<std::string> OptionWordsFromQuery(std::string_view query) {
  if (query.starts_with("?")) query.remove_prefix(1);
  std::vector<std::string> words;
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    // Drops the '&' along with the pair. The last pair has none, so the count is capped: with
    // "a&b", 2 characters go, then 1.
    query.remove_prefix(std::min(query.size(), pair.size() + 1));
    if (pair.empty()) continue;
    // The pair is split before it is decoded, so an encoded "%3D" or "%26" stays part of its name
    // or value.
    std::size_t equals = pair.find('=');
    words.push_back("--" + DecodeQueryText(pair.substr(0, equals)));
    // "a=" still adds an empty value word, while a bare "a" adds none.
    if (equals != std::string_view::npos) words.push_back(DecodeQueryText(pair.substr(equals + 1)));
  }
  return words;
}

CanvasSize MeasureCanvas() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  double ratio = emscripten_get_device_pixel_ratio();
  // 360 CSS pixels at a ratio of 2.5 make 900 drawable ones. A canvas without layout measures 0
  // and is raised to 1, so no caller gets an empty size.
  CanvasSize size{std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
                  std::max(1, static_cast<int>(std::lround(cssHeight * ratio)))};
  int width = 0, height = 0;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  // Setting a canvas's size clears its picture even when the size is the same, so it is set only
  // on a change.
  if (width != size.width || height != size.height)
    emscripten_set_canvas_element_size(kCanvas, size.width, size.height);
  return size;
}

WebPointer::WebPointer(Input& input) : _input(input) { Listen(this); }

// The callbacks hold this object's bare address, so they must be gone before it is.
WebPointer::~WebPointer() { Listen(nullptr); }

void WebPointer::Listen(WebPointer* pointer) {
  // Without a pointer every handler is taken off the canvas again.
  auto touch = pointer ? OnTouch : nullptr;
  auto mouse = pointer ? OnMouse : nullptr;
  emscripten_set_touchstart_callback(kCanvas, pointer, EM_FALSE, touch);
  emscripten_set_touchmove_callback(kCanvas, pointer, EM_FALSE, touch);
  emscripten_set_touchend_callback(kCanvas, pointer, EM_FALSE, touch);
  emscripten_set_touchcancel_callback(kCanvas, pointer, EM_FALSE, touch);
  emscripten_set_mousedown_callback(kCanvas, pointer, EM_FALSE, mouse);
  emscripten_set_mousemove_callback(kCanvas, pointer, EM_FALSE, mouse);
  emscripten_set_mouseup_callback(kCanvas, pointer, EM_FALSE, mouse);
}

namespace {

// Drawable pixels per CSS pixel, across and down.
Vec2 CanvasScale() {
  double cssWidth = 1, cssHeight = 1;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  int width = 1, height = 1;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  // The floor of 1 keeps a canvas with no CSS size from dividing by zero.
  return Vec2(static_cast<float>(width / std::max(1.0, cssWidth)),
              static_cast<float>(height / std::max(1.0, cssHeight)));
}

float CanvasHeight() {
  int width = 1, height = 1;
  emscripten_get_canvas_element_size(kCanvas, &width, &height);
  return static_cast<float>(height);
}

}  // namespace

Vec2 PageToPointer(Vec2 page) {
  Vec2 scale = CanvasScale();
  // On a canvas of 400 by 800 CSS pixels with 800 by 1600 drawable ones, (100, 200) becomes (200,
  // 1600 - 400) = (200, 1200).
  return Vec2(page.x * scale.x, CanvasHeight() - page.y * scale.y);
}

Vec2 PointerToPage(Vec2 pointer) {
  Vec2 scale = CanvasScale();
  return Vec2(pointer.x / scale.x, (CanvasHeight() - pointer.y) / scale.y);
}

Vec2 WebPointer::ToPointer(float x, float y) const { return PageToPointer(Vec2(x, y)); }

void WebPointer::FingerDown(std::int64_t finger, float x, float y) {
  // A finger turned away here stays ignored until it touches down again, even if the driving
  // finger lifts first, because its identifier is never kept.
  if (_finger || _mouseHeld) return;
  _finger = finger;
  _input.PressAt(ToPointer(x, y));
}

void WebPointer::FingerMove(std::int64_t finger, float x, float y) {
  // An empty _finger equals no identifier, so moves without an accepted touch do nothing.
  if (_finger == finger) _input.MoveTo(ToPointer(x, y));
}

void WebPointer::FingerUp(std::int64_t finger, float x, float y) {
  if (_finger != finger) return;
  _finger.reset();
  // Moving first makes the release happen where the finger lifted, not at its last reported move.
  _input.MoveTo(ToPointer(x, y));
  _input.Release();
}

void WebPointer::MouseDown(float x, float y) {
  if (_finger) return;
  _mouseHeld = true;
  _input.PressAt(ToPointer(x, y));
}

void WebPointer::MouseMove(float x, float y) {
  // Moves count with no button held too.
  if (!_finger) _input.MoveTo(ToPointer(x, y));
}

void WebPointer::MouseUp(float x, float y) {
  // Only a press that was accepted is released: one made while a finger was down never set
  // _mouseHeld.
  if (_finger || !_mouseHeld) return;
  _mouseHeld = false;
  _input.MoveTo(ToPointer(x, y));
  _input.Release();
}

void WebAudioOutput::Play(const OneShot& oneShot) {
  if (!oneShot.clip || oneShot.clip->Samples().empty()) return;
  const AudioClip& clip = *oneShot.clip;
  tc_web_audio_play(&clip, clip.Samples().data(), static_cast<int>(clip.Samples().size()), clip.SampleRate(),
                    oneShot.volume);
}

void WebAudioOutput::SetPaused(bool paused) { tc_web_audio_pause(paused ? 1 : 0); }

void WebHaptics::Pulse(HapticType type) { tc_web_vibrate(PulseMilliseconds(type)); }

void BrowserStorage::Load(void (*ready)()) {
  // Set before the load begins, so the callback is in place whenever the page reports back.
  storageReady = ready;
  tc_web_storage_load(kFolder);
}

void BrowserStorage::AfterFrame() {
  // What the folder holds, by name, size and time of last change: cheap to read in memory.
  std::string seen;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(kFolder, error)) {
    auto size = static_cast<long long>(entry.is_regular_file(error) ? entry.file_size(error) : 0);
    auto time = static_cast<long long>(entry.last_write_time(error).time_since_epoch().count());
    seen += entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time) + ";";
  }
  if (seen == _lastSeen) return;
  // With nothing remembered yet, the listing only becomes the baseline, so files just loaded are
  // not written straight back.
  bool first = _lastSeen.empty();
  _lastSeen = seen;
  if (!first) Flush();
}

void BrowserStorage::Flush() { tc_web_storage_flush(); }

}  // namespace tc
