/*
 * Registers the KeepInSight component, whose accessors live in its header.
 */
#include "engine/render/keep_in_sight.h"

namespace tc {

TC_REGISTER_COMPONENT(KeepInSight);

}  // namespace tc
