#include "autoplay/stale_goal.h"

#include "autoplay/ground_distance.h"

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
// Not getting further than this from a spot, the player stays on it; stuck there, it backs up for
// a second and steers carefully for a few more.
constexpr float kProgressDistance = 1.5f;
constexpr double kBackUpSeconds = 1;
constexpr double kCarefulSeconds = 3;

// A goal that moves on less than this is still the one being made for; the player must come this
// much nearer it while its patience lasts, or it dashes for this long.
constexpr float kSameWayDistance = 2;
constexpr float kNearerBy = 1.5f;
constexpr double kDashSeconds = 3;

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
  bool onGoal = GroundDistance(goal.position, from) < kOnGoalDistance;
  if (!onGoal || !_standingAt || GroundDistance(goal.position, *_standingAt) > kSameGoalDistance) {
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

bool ProgressWatch::BackingUp(Vec3 from, double now) {
  if (_backingUpUntil && now < *_backingUpUntil) return true;
  _backingUpUntil.reset();
  if (!_since || GroundDistance(from, _from) > kProgressDistance) {
    _from = from;
    _since = now;
    return false;
  }
  if (now - *_since < _stuckSeconds) return false;
  _backingUpUntil = now + kBackUpSeconds;
  _carefulUntil = *_backingUpUntil + kCarefulSeconds;
  _since.reset();
  return true;
}

void ProgressWatch::Forget() {
  _since.reset();
  _backingUpUntil.reset();
  _carefulUntil.reset();
}

bool GoalProgress::Dashing(Vec3 goal, Vec3 from, double now) {
  if (_dashingUntil && now < *_dashingUntil) return true;
  _dashingUntil.reset();
  float distance = GroundDistance(goal, from);
  bool sameGoal = _goal && GroundDistance(goal, *_goal) <= kSameWayDistance;
  if (!sameGoal || distance < _nearest - kNearerBy) {
    _goal = goal;
    _nearest = distance;
    _since = now;
    return false;
  }
  if (now - _since < _patienceSeconds) return false;
  _dashingUntil = now + kDashSeconds;
  _since = *_dashingUntil;
  return true;
}

void GoalProgress::Forget() {
  _goal.reset();
  _dashingUntil.reset();
}

}  // namespace tc
