// Camera view: where the main camera stands (taken from the level's live virtual camera) and the
// matrices the scene is seen through — for the renderer, and for whoever needs to know what is on
// screen.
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

// Whether a pose includes the live virtual camera's shake, or is the steady view a player reads the
// level from.
enum class Shake { Included, LeftOut };

// The followed target's position plus the follow offset plus the shake (already scaled by the
// amplitude gain), turned to look at the target itself (moved by `lookOffset`), so a shake jolts
// the view rather than dragging the target across it. With no offset the camera keeps the unturned
// rotation.
CameraPose PlaceCamera(Vec3 targetPosition, Vec3 followOffset, Vec3 noiseOffset, Vec3 lookOffset = Vec3(0));

// The pose to render the scene from: the live virtual camera's when it follows a target, else the
// live virtual camera's own node, else the first Camera's node; none without a Camera.
std::optional<CameraPose> MainCameraPose(const Engine& engine, Shake shake = Shake::Included);

// The matrices the renderer draws with: left-handed, like the world, so nothing is mirrored.
Mat4 ViewMatrix(const CameraPose& pose);
Mat4 ProjectionMatrix(const Camera& camera, float aspect);

// Projection times view of the main camera on the engine's screen; none without a Camera.
std::optional<Mat4> MainViewProjection(const Engine& engine, Shake shake = Shake::Included);

}  // namespace tc
