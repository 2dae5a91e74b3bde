/*
 * Unprojects a pixel through the main camera into a ray from the near plane to the far one, and
 * cuts that ray with a horizontal plane.
 */
#include "app/camera_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace tc {

std::optional<Vec3> ScreenToGround(const Engine& engine, Vec2 pixel, float height) {
  std::optional<Mat4> viewProjection = MainViewProjection(engine);
  if (!viewProjection) return std::nullopt;
  Screen screen = engine.GetScreen();
  Vec2 size(std::max(1, screen.width), std::max(1, screen.height));
  Mat4 inverse = glm::inverse(*viewProjection);
  // Pixels map to -1 to 1 on each axis: x = 150 on a screen 200 wide gives 150 / 200 * 2 - 1 =
  // 0.5.
  Vec2 ndc = pixel / size * 2.0f - 1.0f;
  Vec4 nearPoint = inverse * Vec4(ndc, -1, 1);
  Vec4 farPoint = inverse * Vec4(ndc, 1, 1);
  Vec3 from = Vec3(nearPoint) / nearPoint.w;
  Vec3 direction = Vec3(farPoint) / farPoint.w - from;
  // Does the ray come down to the plane ahead of the camera?
  if (std::abs(direction.y) < 1e-6f) return std::nullopt;
  float t = (height - from.y) / direction.y;
  // `t` is 0 at the near plane and 1 at the far one; ground beyond the far plane still counts.
  if (t < 0) return std::nullopt;
  return from + direction * t;
}

}  // namespace tc
