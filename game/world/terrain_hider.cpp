#include "game/world/terrain_hider.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/world/terrain_controller.h"

namespace tc {

TC_REGISTER_COMPONENT(TerrainHider);

std::string TerrainHider::CheckScene(const SceneContents& scene) const {
  if (!_hiderMesh) return {};
  return TerrainController::MaterialProblem(TerrainController::TypeIndexIn(scene), _meshesMaterial.size());
}

void TerrainHider::Start() {
  std::optional<size_t> kind = TerrainController::TypeIndex();
  if (!_hiderMesh || !kind) return;
  // Does the scene give a material for this ground kind? Without one the cover keeps its own.
  if (std::string problem = TerrainController::MaterialProblem(kind, _meshesMaterial.size()); !problem.empty()) {
    return WarnOfScene(*this, problem);
  }
  _hiderMesh->SetSharedMaterial(_meshesMaterial[*kind]);
}

}  // namespace tc
