#include "game/world/terrain_hider.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/world/terrain_controller.h"

namespace tc {

TC_REGISTER_COMPONENT(TerrainHider);

void TerrainHider::Start() {
  std::optional<size_t> kind = TerrainController::TypeIndex();
  if (!_hiderMesh || !kind) return;
  size_t index = *kind;
  // Does the scene give a material for this ground kind? Without one the cover keeps its own.
  if (index >= _meshesMaterial.size()) {
    GetEngine().Log().Warning("TerrainHider at " + GetGameObject().Path() + " has no material for ground kind " +
                              std::to_string(index));
    return;
  }
  _hiderMesh->SetSharedMaterial(_meshesMaterial[index]);
}

}  // namespace tc
