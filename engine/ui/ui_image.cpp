#include "engine/ui/ui_image.h"

namespace tc {

TC_REGISTER_COMPONENT(UiImage);

}  // namespace tc
