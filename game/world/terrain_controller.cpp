/*
 * Registers the component; its behaviour is defined inline in the header.
 */
#include "game/world/terrain_controller.h"

namespace tc {

TC_REGISTER_COMPONENT(TerrainController);

}  // namespace tc
