// Maths types and the rotation conventions every node and tween agrees on.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tc {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
// r, g, b, a, each nominally 0 to 1.
using Color = glm::vec4;

namespace axis {
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
}  // namespace axis

// Left-handed, y up. Euler angles are degrees applied z, then x, then y; a positive angle about y
// turns +z toward +x, about x turns +y toward +z, about z turns +x toward +y.
Quat QuatFromEuler(Vec3 degrees);
// The inverse of QuatFromEuler, each angle in [0, 360).
Vec3 EulerFromQuat(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation whose +z points along `forward` and whose +y leans toward `up`.
Quat LookRotation(Vec3 forward, Vec3 up = axis::Up);
// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

}  // namespace tc
