#include "game/actors/enemy_controller.h"

#include "engine/scene/reflection.h"

namespace tc {

void EnemyController::Awake() { Instance.Register(*this); }

TC_REGISTER_COMPONENT(EnemyController);

}  // namespace tc
