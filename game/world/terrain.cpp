#include "game/world/terrain.h"

namespace tc {

TC_REGISTER_COMPONENT(Terrain);

}  // namespace tc
