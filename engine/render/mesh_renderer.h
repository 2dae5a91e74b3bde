// MeshRenderer: draws the object's MeshFilter with its material.
#pragma once

#include "engine/render/renderer.h"

namespace tc {

class MeshRenderer : public Renderer {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& t) { t.Inherit<Renderer>(); }
};

}  // namespace tc
