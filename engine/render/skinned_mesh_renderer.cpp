/*
 * Keeps blend-shape weights in a list that grows when written, while reads past its end give 0.
 */
#include "engine/render/skinned_mesh_renderer.h"

namespace tc {

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= _blendShapeWeights.size()) return 0;
  return _blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  if (index < 0) return;
  // Setting index 3 on an empty list makes four entries, the first three 0.
  if (static_cast<size_t>(index) >= _blendShapeWeights.size()) _blendShapeWeights.resize(index + 1, 0.0f);
  _blendShapeWeights[static_cast<size_t>(index)] = weight;
}

TC_REGISTER_COMPONENT(SkinnedMeshRenderer);

}  // namespace tc
