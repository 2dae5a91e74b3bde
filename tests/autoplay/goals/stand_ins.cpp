// This executable's registration of the stand-ins its scenes name.
#include "tests/game/world/pickup_stand_ins.h"

namespace tc {

TC_REGISTER_COMPONENT(RivalStandIn);
TC_REGISTER_COMPONENT(MonsterStandIn);

}  // namespace tc
