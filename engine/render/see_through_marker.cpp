#include "engine/render/see_through_marker.h"

namespace tc {

namespace {

// Whether `node` is `thing` or lies under it.
bool LiesWithin(const Node& node, const Node* thing) {
  for (const Node* at = &node; at; at = at->Parent()) {
    if (at == thing) return true;
  }
  return false;
}

}  // namespace

const Node* SeeThroughMarker::ShownModel() const {
  const Node* model = _model.Get();
  if (!model || !model->GetGameObject().ActiveInHierarchy()) return nullptr;
  return LiesWithin(*model, GetNode().Parent()) ? model : nullptr;
}

TC_REGISTER_COMPONENT(SeeThroughMarker);

}  // namespace tc
