/*
 * Registers the sprite component, which holds a colour, picture name and size.
 */
#include "engine/render/sprite_renderer.h"

namespace tc {

TC_REGISTER_COMPONENT(SpriteRenderer);

}  // namespace tc
