// SeeThroughMarker: on a part of a buried thing (its cover, or its pickup trigger), shows the
// thing's model through whatever hides it as a glinting outline, for as long as that part is
// active and the model lies within the thing, so a digger knows what lies where.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/reflection.h"

namespace tc {

class Node;

class SeeThroughMarker : public Component {
 public:
  static void Reflect(TypeBuilder<SeeThroughMarker>& t) { t.Field("_model", &SeeThroughMarker::_model); }

  // The model whose meshes show through; its renderers are drawn as they are where nothing covers
  // them.
  const Ref<Node>& Model() const { return _model; }
  void SetModel(Ref<Node> model) { _model = std::move(model); }
  // The model, while it shows through: it is active and lies within the marked thing (a key stays
  // marked while it lies where it was buried, and not once a carrier has taken it).
  const Node* ShownModel() const;

 private:
  Ref<Node> _model;
};

}  // namespace tc
