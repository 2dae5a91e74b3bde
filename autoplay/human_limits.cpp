#include "autoplay/human_limits.h"

#include <algorithm>
#include <cmath>

namespace tc {

namespace {

// A goal further than this from the plan's is a new thing to react to, not the same one moving on.
constexpr float kNewPlanDistance = 2;

// The hand: how fast it swings to a new aim (radians a second) and how soon the swing dies down
// (below 1 it overshoots; 0.35 passes the aim by about a third of the turn, 0.6 by a tenth).
constexpr float kSlowestHand = 7;
constexpr float kQuickestHand = 11;
constexpr float kLeastDamping = 0.35f;
constexpr float kMostDamping = 0.6f;
// How far off its aim a finger lands when it goes down, and how far its aim wanders while held
// (radians, one deviation), and its drag's length (a share of the length meant).
constexpr float kPressAimError = 0.3f;
constexpr float kAimWander = 0.12f;
constexpr float kReachWander = 0.1f;
constexpr float kMostReachDrift = 0.3f;
// How long a wander takes to die away by itself.
constexpr float kWanderSeconds = 0.6f;
// A frame longer than this (a stall) is taken as this long, so the spring never flies apart.
constexpr float kLongestStep = 0.05f;

constexpr float kPi = 3.14159265358979f;

float WrappedAngle(float angle) { return std::remainder(angle, 2 * kPi); }

float AngleOf(Vec2 direction) { return std::atan2(direction.y, direction.x); }

// One step of a drift that wanders with deviation `spread` and keeps coming back to none.
float Wander(float drift, float spread, float seconds, Random& random) {
  return drift - drift * seconds / kWanderSeconds +
         spread * std::sqrt(2 * seconds / kWanderSeconds) * NormalDraw(random);
}

}  // namespace

float NormalDraw(Random& random) {
  // Four uniform draws on [-1, 1] sum to a variance of 4/3.
  float sum = 0;
  for (int i = 0; i < 4; ++i) sum += random.Range(-1.0f, 1.0f);
  return sum * std::sqrt(3.0f / 4.0f);
}

std::optional<Goal> ReactionDelay::Plan(const std::optional<Goal>& wanted, double now) {
  if (SamePlan(wanted)) {
    _plan = wanted;
    _changeSeenAt.reset();
    return _plan;
  }
  if (!_changeSeenAt) {
    _changeSeenAt = now;
    _reaction = _random.Range(static_cast<float>(kFastestReaction), static_cast<float>(kSlowestReaction));
  }
  if (now - *_changeSeenAt >= _reaction) {
    _plan = wanted;
    _changeSeenAt.reset();
  }
  return _plan;
}

void ReactionDelay::Forget() {
  _plan.reset();
  _changeSeenAt.reset();
}

bool ReactionDelay::SamePlan(const std::optional<Goal>& wanted) const {
  if (!wanted || !_plan) return !wanted && !_plan;
  return glm::distance(Vec2(wanted->position.x, wanted->position.z), Vec2(_plan->position.x, _plan->position.z)) <=
         kNewPlanDistance;
}

WobblyFinger::WobblyFinger(Random& random)
    : _random(random),
      _naturalFrequency(random.Range(kSlowestHand, kQuickestHand)),
      _damping(random.Range(kLeastDamping, kMostDamping)) {}

void WobblyFinger::Press(Vec2 direction) {
  _angle = AngleOf(direction) + kPressAimError * NormalDraw(_random);
  _turnRate = 0;
}

Vec2 WobblyFinger::Follow(Vec2 direction, float dragPixels, float seconds) {
  seconds = std::clamp(seconds, 0.0f, kLongestStep);
  _aimDrift = Wander(_aimDrift, kAimWander, seconds, _random);
  _reachDrift = std::clamp(Wander(_reachDrift, kReachWander, seconds, _random), -kMostReachDrift, kMostReachDrift);
  // A spring toward the aim with a damper on the turn: it swings past and settles.
  float error = WrappedAngle(AngleOf(direction) + _aimDrift - _angle);
  _turnRate += (_naturalFrequency * _naturalFrequency * error - 2 * _damping * _naturalFrequency * _turnRate) * seconds;
  _angle = WrappedAngle(_angle + _turnRate * seconds);
  return Vec2(std::cos(_angle), std::sin(_angle)) * (dragPixels * (1 + _reachDrift));
}

}  // namespace tc
