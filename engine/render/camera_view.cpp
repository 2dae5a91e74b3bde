/*
 * Turns the scene's cameras into a pose and then into matrices. MainCameraPose chooses where the
 * view stands, with PlaceCamera working it out for a followed target, and MainViewProjection
 * combines that pose with the lens. The lens comes from the first Camera found, even when a
 * virtual camera supplies the pose.
 */
#include "engine/render/camera_view.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"

namespace tc {

CameraPose PlaceCamera(Vec3 targetPosition, Vec3 followOffset, Vec3 noiseOffset, Vec3 lookOffset) {
  CameraPose pose;
  pose.position = targetPosition + followOffset + noiseOffset;
  // The noise moves the position but not the point aimed at. With the target at the origin, a
  // follow offset of (0, 3, -4) and no other offsets, the camera looks along (0, -3, 4).
  pose.rotation = LookRotation(targetPosition + lookOffset - pose.position);
  return pose;
}

std::optional<CameraPose> MainCameraPose(const Engine& engine, Shake shake) {
  Camera* camera = engine.FindFirst<Camera>();
  if (!camera) return std::nullopt;
  for (VirtualCamera* virtualCamera : engine.EachActive<VirtualCamera>()) {
    if (!virtualCamera->IsLive()) continue;
    if (Node* target = virtualCamera->Follow().Get()) {
      Vec3 noise = shake == Shake::Included ? virtualCamera->NoiseOffset(engine.GetTime().time) : Vec3(0);
      return PlaceCamera(target->Position(), virtualCamera->FollowOffset(), noise, virtualCamera->LookOffset());
    }
    return CameraPose{virtualCamera->GetNode().Position(), virtualCamera->GetNode().Rotation()};
  }
  return CameraPose{camera->GetNode().Position(), camera->GetNode().Rotation()};
}

Mat4 ViewMatrix(const CameraPose& pose) {
  // Translation times rotation places the camera in the world; the inverse brings world points
  // into camera space.
  return glm::inverse(glm::translate(Mat4(1), pose.position) * glm::mat4_cast(pose.rotation));
}

Mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  // Near and far both set to 0 become 0.001 and 0.002, so the depth range is not empty.
  float nearClip = std::max(camera.NearClip(), 0.001f);
  float farClip = std::max(camera.FarClip(), nearClip * 2);
  if (camera.Orthographic()) {
    float size = camera.OrthographicSize();
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.FieldOfView(), 1.0f, 179.0f)), aspect, nearClip, farClip);
}

std::optional<Mat4> MainViewProjection(const Engine& engine, Shake shake) {
  Camera* camera = engine.FindFirst<Camera>();
  std::optional<CameraPose> pose = MainCameraPose(engine, shake);
  if (!camera || !pose) return std::nullopt;
  Screen screen = engine.GetScreen();
  // A side of zero counts as 1, which avoids dividing by zero.
  float aspect = static_cast<float>(std::max(1, screen.width)) / static_cast<float>(std::max(1, screen.height));
  return ProjectionMatrix(*camera, aspect) * ViewMatrix(*pose);
}

}  // namespace tc
