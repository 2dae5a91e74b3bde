// MoveTowards: one step of a sandbox mover — toward a point at a most `maxStep`, never past it.
#pragma once

#include "engine/core/math.h"

namespace tc {

inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 toTarget = to - from;
  float distance = glm::length(toTarget);
  return distance <= maxStep ? to : from + toTarget * (maxStep / distance);
}

}  // namespace tc
