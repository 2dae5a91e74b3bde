#include "game/actors/monster_controller.h"

#include "engine/scene/reflection.h"

namespace tc {

void MonsterController::Awake() { Instance.Register(*this); }

TC_REGISTER_COMPONENT(MonsterController);

}  // namespace tc
