// Canvas: the root of a screen overlay. Its UI elements are placed, by their nodes' positions
// relative to it, in canvas units; higher sort orders draw on top and get touches first.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflection.h"

namespace tc {

class Engine;
class UiElement;

class Canvas : public Component {
 public:
  static void Reflect(TypeBuilder<Canvas>& t) { t.Field("_sortOrder", &Canvas::_sortOrder); }

  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }

  // The active canvases bottom first: by sort order, ties in creation order. Written into `out`,
  // which the renderer and the event system keep, as both ask every frame.
  static void InDrawOrder(const Engine& engine, std::vector<Canvas*>& out);
  // This canvas's shown elements bottom first: depth first in child order, so a parent lies under
  // its children and a later sibling over an earlier one. Nested canvases are left to themselves.
  void CollectElements(std::vector<UiElement*>& out) const;

  void Awake() override;

 private:
  int _sortOrder = 0;
};

}  // namespace tc
