// Pose weights: what the pose behaviours of the primitive models share — where a moved part rests,
// and how an animator flag eases in and out as the weight of its pose.
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace tc {

struct PoseRest {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};

  static PoseRest Of(const Node& part) { return {part.LocalPosition(), part.LocalRotation()}; }
};

// Eases `weight` toward 1 while `on`, toward 0 otherwise, at about a tenth of a second.
inline float BlendPoseWeight(float& weight, bool on, float deltaTime) {
  constexpr float kBlendPerSecond = 10;
  float step = deltaTime * kBlendPerSecond;
  weight = on ? std::min(1.0f, weight + step) : std::max(0.0f, weight - step);
  return weight;
}

}  // namespace tc
