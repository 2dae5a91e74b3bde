#include "autoplay/stale_goal.h"

namespace tc {

namespace {

// Nearer than this, the player stands on its goal.
constexpr float kOnGoalDistance = 0.8f;
// A goal that moves on less than this is the same goal.
constexpr float kSameGoalDistance = 0.5f;
// Standing this long on a goal that stays is waiting for nothing.
constexpr double kStaleSeconds = 1.5;
// How long, and how far ahead each frame, the player steps back.
constexpr double kBackOffSeconds = 0.7;
constexpr float kBackOffStep = 3;

float FlatDistance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

}  // namespace

std::optional<Goal> StaleGoalWatch::Instead(const Goal& goal, Vec3 from, double now) {
  if (_backingOffFrom && now < _backingOffUntil) {
    Vec3 away = from - *_backingOffFrom;
    away.y = 0;
    float length = glm::length(away);
    Vec3 direction = length > 1e-3f ? away / length : Vec3(1, 0, 0);
    return Goal{from + direction * kBackOffStep, "back from a goal that did nothing"};
  }
  _backingOffFrom.reset();
  bool onGoal = FlatDistance(goal.position, from) < kOnGoalDistance;
  if (!onGoal || !_standingAt || FlatDistance(goal.position, *_standingAt) > kSameGoalDistance) {
    _standingAt = onGoal ? std::optional<Vec3>(goal.position) : std::nullopt;
    _standingSince = now;
    return std::nullopt;
  }
  if (now - _standingSince > kStaleSeconds) {
    _backingOffFrom = goal.position;
    _backingOffUntil = now + kBackOffSeconds;
    _standingAt.reset();
  }
  return std::nullopt;
}

void StaleGoalWatch::Forget() {
  _standingAt.reset();
  _backingOffFrom.reset();
}

}  // namespace tc
