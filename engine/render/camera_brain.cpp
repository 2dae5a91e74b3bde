/*
 * Keeps the registered cameras without duplicates and scans them on each call to Live, so a
 * changed priority counts at once.
 */
#include "engine/render/camera_brain.h"

#include <algorithm>

#include "engine/render/virtual_camera.h"

namespace tc {

void CameraBrain::Add(VirtualCamera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}

void CameraBrain::Remove(VirtualCamera& camera) { std::erase(_cameras, &camera); }

VirtualCamera* CameraBrain::Live() const {
  VirtualCamera* live = nullptr;
  for (VirtualCamera* camera : _cameras) {
    // Priorities 10, 20, 20 with creation ids 1, 5, 3 give the camera with id 3, whatever the
    // order of adding.
    if (!live || camera->Priority() > live->Priority() ||
        (camera->Priority() == live->Priority() && camera->CreationId() < live->CreationId())) {
      live = camera;
    }
  }
  return live;
}

}  // namespace tc
