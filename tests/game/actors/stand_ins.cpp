// This executable's registration of the stand-ins its scenes name.
#include "tests/game/play/stand_ins.h"

namespace tc {

TC_REGISTER_COMPONENT(EnemyStandIn);
TC_REGISTER_COMPONENT(KeyStandIn);
TC_REGISTER_COMPONENT(DoorStandIn);
TC_REGISTER_COMPONENT(TrapStandIn);
TC_REGISTER_COMPONENT(BoosterStandIn);
TC_REGISTER_COMPONENT(EnemyControllerStandIn);
TC_REGISTER_COMPONENT(MonsterControllerStandIn);

}  // namespace tc
