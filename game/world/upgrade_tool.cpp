#include "game/world/upgrade_tool.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/character.h"  // calls up: the first character to touch it digs faster
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/world/taken_pickup.h"
#include "game/world/terrain_controller.h"

namespace tc {

void UpgradeTool::Reflect(TypeBuilder<UpgradeTool>& t) {
  t.Field("_model", &UpgradeTool::_model)
      .Field("_toolsModels", &UpgradeTool::_toolsModels)
      .Field("_takeCollider", &UpgradeTool::_takeCollider)
      .Field("_animator", &UpgradeTool::_animator)
      .Field("_idleFx", &UpgradeTool::_idleFx)
      .Field("_usageFx", &UpgradeTool::_usageFx);
}

void UpgradeTool::Start() {
  // Without a ground kind (no terrain controller) no model matches, and none shows.
  std::optional<size_t> kind = TerrainController::TypeIndex();
  for (size_t i = 0; i < _toolsModels.size(); ++i) {
    if (_toolsModels[i]) _toolsModels[i]->SetActive(kind && i == *kind);
  }
}

void UpgradeTool::OnTriggerEnter(Collider& other) {
  if (!IsAlive) return;
  GameObject& touched = other.GetGameObject();
  // Only a living player or rival takes it; monsters dig past.
  bool character = touched.CompareTag(tags::kEnemy) || touched.CompareTag(tags::kPlayer);
  Character* taker = character ? touched.GetComponent<Character>() : nullptr;
  if (!taker || !taker->CanAct()) return;
  IsAlive = false;
  if (_takeCollider) _takeCollider->SetEnabled(false);
  if (_idleFx) _idleFx->SetActive(false);
  if (_animator) _animator->SetEnabled(false);
  FlyToTakerAndSwitchOff(*this, _model, touched.GetNode().Position());
  taker->SetToolLevel(taker->ToolLevel() + 1);
  TraceEvent(*this, "upgrade", {{"who", TraceName(touched)}, {"toolLevel", taker->ToolLevel()}});
}

TC_REGISTER_COMPONENT(UpgradeTool);

}  // namespace tc
