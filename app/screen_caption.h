// ScreenCaption: one line of the app's own on the screen, above every canvas a scene brings and
// kept across scene loads — a storage warning, a replay's frame counter, where a replay was saved.
// It catches no touch, so the game under it plays as it would without it.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Engine;
class GameObject;
class UiText;

class ScreenCaption {
 public:
  // `canvasY`: the line's height on the 1920-unit-high reference canvas, 0 at the middle.
  ScreenCaption(float canvasY, Color colour) : _canvasY(canvasY), _colour(colour) {}

  // Shows `text`, making the line the first time.
  void Show(Engine& engine, const std::string& text);
  void Hide();
  // The line on screen, or null while none is shown.
  const UiText* Line() const;

 private:
  float _canvasY;
  Color _colour;
  Ref<GameObject> _root;
  Ref<UiText> _line;
};

}  // namespace tc
