#include "game/world/upgrade_tool.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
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
  // Only the living take it.
  Enemy* rival = touched.CompareTag(tags::kEnemy) ? touched.GetComponent<Enemy>() : nullptr;
  if (rival && !rival->CanAct()) rival = nullptr;
  bool player = touched.CompareTag(tags::kPlayer) && Player::Instance && Player::Instance->CanAct();
  if (!rival && !player) return;
  IsAlive = false;
  if (_takeCollider) _takeCollider->SetEnabled(false);
  if (_idleFx) _idleFx->SetActive(false);
  if (_animator) _animator->SetEnabled(false);
  FlyToTakerAndSwitchOff(*this, _model, touched.GetNode().Position());
  if (rival) {
    rival->SetToolLevel(rival->ToolLevel() + 1);
    TraceEvent(*this, "upgrade", {{"who", TraceName(touched)}, {"toolLevel", rival->ToolLevel()}});
  } else {
    Player::Instance->SetToolLevel(Player::Instance->ToolLevel() + 1);
    TraceEvent(*this, "upgrade", {{"who", "Player"}, {"toolLevel", Player::Instance->ToolLevel()}});
  }
}

TC_REGISTER_COMPONENT(UpgradeTool);

}  // namespace tc
