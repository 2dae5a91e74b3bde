#include "engine/render/text_3d.h"

namespace tc {

TC_REGISTER_COMPONENT(Text3D);

}  // namespace tc
