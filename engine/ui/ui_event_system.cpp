#include "engine/ui/ui_event_system.h"

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/touch_area.h"
#include "engine/ui/ui_element.h"

namespace tc {

namespace {

// The nearest enabled handler of type T at the element's object or above it, as touches bubble up.
template <class T>
T* HandlerFor(UiElement* element) {
  if (!element) return nullptr;
  for (Node* node = &element->GetNode(); node; node = node->Parent()) {
    for (const auto& component : node->GetGameObject().Components()) {
      auto* handler = dynamic_cast<T*>(component.get());
      if (handler && handler->IsActiveAndEnabled()) return handler;
    }
  }
  return nullptr;
}

}  // namespace

UiElement* UiEventSystem::ElementAt(Vec2 screenPixels) const {
  Vec2 point = CanvasMapping::ForScreen(_engine.GetScreen()).ToCanvas(screenPixels);
  Canvas::InDrawOrder(_engine, _canvases);
  // Topmost canvas first, and within it the element drawn last.
  for (auto canvas = _canvases.rbegin(); canvas != _canvases.rend(); ++canvas) {
    _elements.clear();
    (*canvas)->CollectElements(_elements);
    for (auto element = _elements.rbegin(); element != _elements.rend(); ++element) {
      if (!(*element)->RaycastTarget()) continue;
      if ((*element)->GetCanvasRect().Contains(point)) return *element;
    }
  }
  return nullptr;
}

void UiEventSystem::OnInput() {
  Input& input = _engine.GetInput();
  Vec2 position = input.PointerPosition();
  bool pressed = input.PointerPressedThisFrame();
  bool released = input.PointerReleasedThisFrame();
  // Both in one frame: a quick tap if the finger is up now, else a lift and a new touch.
  if (pressed && released && !input.PointerHeld()) {
    PointerDown(position);
    PointerUp(position);
  } else {
    if (released) PointerUp(position);
    if (pressed) PointerDown(position);
  }
}

// Asked for, not kept up every frame: a hit test walks every canvas.
bool UiEventSystem::IsPointerOverUi() const { return ElementAt(_engine.GetInput().PointerPosition()) != nullptr; }

void UiEventSystem::PointerDown(Vec2 position) {
  UiElement* element = ElementAt(position);
  _pressWentToUi = element != nullptr;
  _pressedArea = HandlerFor<TouchArea>(element);
  _pressedButton = HandlerFor<Button>(element);
  if (TouchArea* area = _pressedArea.Get()) area->PointerDown();
}

void UiEventSystem::PointerUp(Vec2 position) {
  TouchArea* area = _pressedArea.Get();
  Button* button = _pressedButton.Get();
  _pressedArea.Reset();
  _pressedButton.Reset();
  if (area) area->PointerUp();
  // A tap counts only when the finger is lifted over the same button it went down on.
  if (button && HandlerFor<Button>(ElementAt(position)) == button) button->Click();
}

std::uint64_t UiEventSystem::SubscribeToClicks(std::function<void()> listener) {
  _clickListeners.emplace_back(_nextClickListener, std::move(listener));
  return _nextClickListener++;
}

void UiEventSystem::UnsubscribeFromClicks(std::uint64_t id) {
  std::erase_if(_clickListeners, [id](const auto& entry) { return entry.first == id; });
}

void UiEventSystem::ButtonClicked() {
  // A copy: a click may switch the scene's listeners off.
  auto listeners = _clickListeners;
  for (const auto& [id, listener] : listeners) listener();
}

}  // namespace tc
