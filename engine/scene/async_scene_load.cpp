/*
 * Reports progress by polling the future without blocking; a failed read counts as read.
 */
#include "engine/scene/async_scene_load.h"

#include <chrono>

namespace tc {

float AsyncSceneLoad::Progress() const {
  if (_done) return 1.0f;
  bool read = _read.valid() && _read.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  return read ? 0.9f : 0.0f;
}

}  // namespace tc
