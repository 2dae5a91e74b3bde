/*
 * Registers the component so that scene JSON can name it.
 */
#include "tests/game/ui/scene_counter.h"

namespace tc {

TC_REGISTER_COMPONENT(SceneCounter);

}  // namespace tc
