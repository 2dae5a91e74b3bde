#include "engine/render/camera.h"

namespace tc {

TC_REGISTER_COMPONENT(Camera);

}  // namespace tc
