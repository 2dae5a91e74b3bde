// UiEventSystem: gives the pointer to the UI before anything else sees it each frame. A touch goes
// to the topmost element that catches touches under the finger; touch areas and buttons on that
// element's object or above it hear of the finger going down, being lifted and completing a tap.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Canvas;
class Engine;
class UiElement;
class TouchArea;
class Button;

class UiEventSystem : public EngineModule {
 public:
  explicit UiEventSystem(Engine& engine) : _engine(engine) {}

  // The topmost element catching touches at a screen position (pixels, y up), or null.
  UiElement* ElementAt(Vec2 screenPixels) const;

  // Whether the pointer, where it is this frame, is over an element that catches touches.
  bool IsPointerOverUi() const;
  // Whether the current touch (or the last one, once lifted) went down on such an element.
  bool PressWentToUi() const { return _pressWentToUi; }

  void OnInput() override;

  // Told after every button's click, whatever the button does (the click sound listens).
  std::uint64_t SubscribeToClicks(std::function<void()> listener);
  void UnsubscribeFromClicks(std::uint64_t id);
  void ButtonClicked();

 private:
  void PointerDown(Vec2 position);
  void PointerUp(Vec2 position);

  Engine& _engine;
  Ref<TouchArea> _pressedArea;
  Ref<Button> _pressedButton;
  bool _pressWentToUi = false;
  std::vector<std::pair<std::uint64_t, std::function<void()>>> _clickListeners;
  std::uint64_t _nextClickListener = 1;
  // Reused every frame so hit tests do not allocate once warmed up.
  mutable std::vector<Canvas*> _canvases;
  mutable std::vector<UiElement*> _elements;
};

}  // namespace tc
