#include "engine/render/see_through_marker.h"

namespace tc {

TC_REGISTER_COMPONENT(SeeThroughMarker);

}  // namespace tc
