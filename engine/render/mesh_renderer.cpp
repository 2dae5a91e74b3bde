/*
 * Registers the mesh renderer, which adds nothing to what Renderer does.
 */
#include "engine/render/mesh_renderer.h"

namespace tc {

TC_REGISTER_COMPONENT(MeshRenderer);

}  // namespace tc
