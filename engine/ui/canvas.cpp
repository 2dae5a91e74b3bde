#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_event_system.h"

namespace tc {

namespace {

void CollectFrom(const Node& node, const Canvas& canvas, std::vector<UiElement*>& out) {
  GameObject& object = node.GetGameObject();
  if (!object.ActiveInHierarchy()) return;
  // Does a canvas of its own start here? Its elements belong to it.
  Canvas* own = object.GetComponent<Canvas>();
  if (own && own != &canvas) return;
  // Walked in place: the event system collects every frame, and GetComponents would allocate.
  for (const auto& component : object.Components()) {
    auto* element = dynamic_cast<UiElement*>(component.get());
    if (element && element->IsActiveAndEnabled()) out.push_back(element);
  }
  for (const Node* child : node.Children()) CollectFrom(*child, canvas, out);
}

}  // namespace

void Canvas::InDrawOrder(const Engine& engine, std::vector<Canvas*>& out) {
  out.clear();
  // Sorted by insertion as they come in creation order: a screen has a handful of canvases, and a
  // stable sort would take a buffer from the heap.
  for (Canvas* canvas : engine.EachActive<Canvas>()) {
    auto after = std::upper_bound(out.begin(), out.end(), canvas->_sortOrder,
                                  [](int order, const Canvas* placed) { return order < placed->_sortOrder; });
    out.insert(after, canvas);
  }
}

void Canvas::CollectElements(std::vector<UiElement*>& out) const {
  if (!IsActiveAndEnabled()) return;
  CollectFrom(GetNode(), *this, out);
}

// Touches reach the UI only through the event system, so every canvas makes sure it runs.
void Canvas::Awake() { GetEngine().Module<UiEventSystem>(); }

TC_REGISTER_COMPONENT(Canvas);

}  // namespace tc
