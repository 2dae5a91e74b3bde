#include "app/camera_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"

namespace tc {

CameraPose PlaceCamera(Vec3 targetPosition, Vec3 followOffset, Vec3 noiseOffset, Vec3 lookOffset) {
  CameraPose pose;
  pose.position = targetPosition + followOffset + noiseOffset;
  pose.rotation = LookRotation(targetPosition + lookOffset - pose.position);
  return pose;
}

std::optional<CameraPose> MainCameraPose(const Engine& engine) {
  Camera* camera = engine.FindFirst<Camera>();
  if (!camera) return std::nullopt;
  for (VirtualCamera* virtualCamera : engine.FindAll<VirtualCamera>()) {
    if (!virtualCamera->IsLive()) continue;
    if (Node* target = virtualCamera->Follow().Get()) {
      return PlaceCamera(target->Position(), virtualCamera->FollowOffset(),
                         virtualCamera->NoiseOffset(engine.GetTime().time), virtualCamera->LookOffset());
    }
    return CameraPose{virtualCamera->GetNode().Position(), virtualCamera->GetNode().Rotation()};
  }
  return CameraPose{camera->GetNode().Position(), camera->GetNode().Rotation()};
}

Mat4 ViewMatrix(const CameraPose& pose) {
  return glm::inverse(glm::translate(Mat4(1), pose.position) * glm::mat4_cast(pose.rotation));
}

Mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  float nearClip = std::max(camera.NearClip(), 0.001f);
  float farClip = std::max(camera.FarClip(), nearClip * 2);
  if (camera.Orthographic()) {
    float size = camera.OrthographicSize();
    return glm::orthoLH_NO(-size * aspect, size * aspect, -size, size, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(glm::radians(std::clamp(camera.FieldOfView(), 1.0f, 179.0f)), aspect, nearClip, farClip);
}

std::optional<Vec3> ScreenToGround(const Engine& engine, Vec2 pixel, float height) {
  Camera* camera = engine.FindFirst<Camera>();
  std::optional<CameraPose> pose = MainCameraPose(engine);
  if (!camera || !pose) return std::nullopt;
  Screen screen = engine.GetScreen();
  Vec2 size(std::max(1, screen.width), std::max(1, screen.height));
  Mat4 inverse = glm::inverse(ProjectionMatrix(*camera, size.x / size.y) * ViewMatrix(*pose));
  Vec2 ndc = pixel / size * 2.0f - 1.0f;
  Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  Vec3 from = Vec3(nearPoint) / nearPoint.w;
  Vec3 direction = Vec3(farPoint) / farPoint.w - from;
  // Does the ray come down to the plane ahead of the camera?
  if (std::abs(direction.y) < 1e-6f) return std::nullopt;
  float t = (height - from.y) / direction.y;
  if (t < 0) return std::nullopt;
  return from + direction * t;
}

}  // namespace tc
