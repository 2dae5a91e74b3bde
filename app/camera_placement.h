// Camera placement: where the main camera stands, taken from the level's live virtual camera.
#pragma once

#include <optional>

#include "engine/core/math.h"

namespace tc {

class Camera;
class Engine;

struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

// The followed target's position plus the follow offset plus the shake (already scaled by the
// amplitude gain), turned to look at the target itself (moved by `lookOffset`), so a shake jolts
// the view rather than dragging the target across it. With no offset the camera keeps the unturned
// rotation.
CameraPose PlaceCamera(Vec3 targetPosition, Vec3 followOffset, Vec3 noiseOffset, Vec3 lookOffset = Vec3(0));

// The pose to render the scene from: the live virtual camera's when it follows a target, else the
// live virtual camera's own node, else the first Camera's node; none without a Camera.
std::optional<CameraPose> MainCameraPose(const Engine& engine);

// The matrices the renderer draws with: left-handed, like the world, so nothing is mirrored.
Mat4 ViewMatrix(const CameraPose& pose);
Mat4 ProjectionMatrix(const Camera& camera, float aspect);

// Where a screen pixel (y up, origin bottom left) meets the horizontal plane at `height`, seen
// through the main camera; none without a camera, or when the pixel looks away from the plane.
std::optional<Vec3> ScreenToGround(const Engine& engine, Vec2 pixel, float height);

}  // namespace tc
