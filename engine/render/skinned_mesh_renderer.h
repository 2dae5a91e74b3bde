// SkinnedMeshRenderer: draws the object's MeshFilter with its material and blend-shape weights.
#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace tc {

class SkinnedMeshRenderer : public Renderer {
 public:
  static void Reflect(TypeBuilder<SkinnedMeshRenderer>& t) {
    t.Inherit<Renderer>();
    t.Field("_blendShapeWeights", &SkinnedMeshRenderer::_blendShapeWeights);
  }

  // Weights run 0 to 100, as in most engines; an index never set reads 0. A negative index is
  // ignored.
  float GetBlendShapeWeight(int index) const;
  void SetBlendShapeWeight(int index, float weight);
  const std::vector<float>& BlendShapeWeights() const { return _blendShapeWeights; }

 private:
  std::vector<float> _blendShapeWeights;
};

}  // namespace tc
