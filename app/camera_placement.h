// Camera placement: from a pixel on the screen to the ground it shows, through the main camera.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera_view.h"

namespace tc {

class Engine;

// Where a screen pixel (y up, origin bottom left) meets the horizontal plane at `height`, seen
// through the main camera; none without a camera, or when the pixel looks away from the plane.
std::optional<Vec3> ScreenToGround(const Engine& engine, Vec2 pixel, float height);

}  // namespace tc
