#include "game/world/upgrade_tool.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/flow/tags.h"
#include "game/flow/trace.h"
#include "game/tween/vexa_library.h"
#include "game/world/terrain_controller.h"

namespace tc {

namespace {

constexpr float kFlyTime = 0.3f;
constexpr float kSwitchOffDelay = 1;
constexpr float kTakerChest = 1;

}  // namespace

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
  Enemy* rival = touched.CompareTag(tags::kEnemy) ? touched.GetComponent<Enemy>() : nullptr;
  bool player = touched.CompareTag(tags::kPlayer) && Player::Instance;
  if (!rival && !player) return;
  IsAlive = false;
  if (_takeCollider) _takeCollider->SetEnabled(false);
  if (_idleFx) _idleFx->SetActive(false);
  if (_animator) _animator->SetEnabled(false);
  if (_model) {
    Node* model = &_model->GetNode();
    Vec3 target = touched.GetNode().Position() + Vec3(0, kTakerChest, 0);
    StartRoutine(VexaLibrary::LinearMovementWithDelay(model, target, kFlyTime, 0));
    StartRoutine(VexaLibrary::PopScaleToZero(model, kFlyTime));
  }
  if (rival) {
    rival->SetToolLevel(rival->ToolLevel() + 1);
    TraceEvent(*this, "upgrade", {{"who", TraceName(touched)}, {"toolLevel", rival->ToolLevel()}});
  } else {
    Player::Instance->SetToolLevel(Player::Instance->ToolLevel() + 1);
    TraceEvent(*this, "upgrade", {{"who", "Player"}, {"toolLevel", Player::Instance->ToolLevel()}});
  }
  StartRoutine(VexaLibrary::Deactivate(&GetGameObject(), kSwitchOffDelay));
}

TC_REGISTER_COMPONENT(UpgradeTool);

}  // namespace tc
