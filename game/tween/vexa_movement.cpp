// VexaLibrary: the members that move nodes.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/tween/tween_access.h"
#include "game/tween/tween_track.h"
#include "game/tween/vexa_library.h"

namespace tc {

using namespace tween;

namespace {

constexpr float kNoDelay = 0;

template <class Access>
ValueTrack<Access> Move(Ref<Node> node, Vec3 to, Curve curve, bool setEndExactly = false) {
  ValueTrack<Access> track;
  track.target = std::move(node);
  track.to = to;
  track.curve = curve;
  track.setEndExactly = setEndExactly;
  return track;
}

// Moves up by deltaY after taking the object out of physics: no collider, a kinematic body.
struct HideDetailTrack : ValueTrack<WorldPosition> {
  Ref<GameObject> object;
  float deltaY = 0;

  void Begin() {
    GameObject* detail = object.Get();
    if (Collider* collider = detail->GetComponent<Collider>()) collider->SetEnabled(false);
    if (Rigidbody* body = detail->GetComponent<Rigidbody>()) body->SetKinematic(true);
    ValueTrack<WorldPosition>::Begin();
    to = from + Vec3(0, deltaY, 0);
  }
};

// Smoothly towards another node's world position, read again in every step. Should that node go,
// the move carries on to where it was last seen.
struct FollowTrack : TrackDefaults {
  Ref<Node> node;
  Ref<Node> goal;
  Vec3 from{0};
  Vec3 lastGoal{0};

  bool Alive() const { return static_cast<bool>(node); }
  void Begin() {
    from = node->Position();
    lastGoal = goal ? goal->Position() : from;
  }
  bool Runs(float t) const { return t < 1; }
  void Apply(float t, float) {
    if (goal) lastGoal = goal->Position();
    node->SetPosition(Interpolate(Curve::Smooth, from, lastGoal, t));
  }
};

FollowTrack Follow(Ref<Node> node, Ref<Node> goal) {
  FollowTrack track;
  track.node = std::move(node);
  track.goal = std::move(goal);
  return track;
}

// As FollowTrack, turning to the goal's world angles as well, and ending as the goal's child at
// its very place.
struct ParentingFollowTrack : FollowTrack {
  Vec3 fromAngles{0};
  Vec3 lastGoalAngles{0};

  void Begin() {
    FollowTrack::Begin();
    fromAngles = node->EulerAngles();
    lastGoalAngles = goal ? goal->EulerAngles() : fromAngles;
  }
  void Apply(float t, float dt) {
    if (goal) lastGoalAngles = goal->EulerAngles();
    FollowTrack::Apply(t, dt);
    node->SetEulerAngles(Interpolate(Curve::Angle, fromAngles, lastGoalAngles, t));
  }
  void End() {
    Node* parent = goal.Get();
    if (!parent) return;
    node->SetParent(parent, false);
    node->SetLocalPosition(Vec3(0));
    node->SetLocalEulerAngles(Vec3(0));
  }
};

// Along an arc in world space: start and end are both world positions, so a parented node flies
// the same arc as a root one.
struct ParabolaTrack : TrackDefaults {
  Ref<Node> node;
  Vec3 to{0};
  float height = 0;
  Vec3 from{0};

  bool Alive() const { return static_cast<bool>(node); }
  void Begin() { from = node->Position(); }
  bool Runs(float t) const { return t < 1; }
  void Apply(float t, float) { node->SetPosition(Parabola(from, to, height, t)); }
};

// 80 % of the time to 1 % past the goal, then the rest back onto it.
struct PopingTrack : PhasedTrack<LocalPosition, 2> {
  Vec3 goal{0};

  void Begin() {
    Vec3 start = target->LocalPosition();
    Vec3 overshoot = goal + 0.01f * (goal - start);
    phases[0] = {start, overshoot, 0.8f, kBelowOne, false};
    phases[1] = {Vec3(0), goal, 0.2f, kBelowOne, true};
  }
};

// A sideways shake: base → 30 left → 30 right → base, a third of the time each.
struct NegativeReactionTrack : PhasedTrack<LocalPosition, 3> {
  bool hasDefaultX = false;
  float defaultX = 0;

  void Begin() {
    Vec3 base = target->LocalPosition();
    if (hasDefaultX) base.x = defaultX;
    Vec3 left = base - Vec3(30, 0, 0);
    Vec3 right = base + Vec3(30, 0, 0);
    phases[0] = {base, left, 0.33f, kBelowOne, false};
    phases[1] = {left, right, 0.33f, kBelowOne, false};
    phases[2] = {right, base, 0.33f, kBelowOne, false};
  }
};

}  // namespace

Routine VexaLibrary::LocalLinearMovement(Ref<Node> objectToMove, Vec3 targetPos, float time, float accuracy) {
  // The accuracy is accepted for callers' sake; the move ends on the fraction alone.
  (void)accuracy;
  return RunTrack(Move<LocalPosition>(std::move(objectToMove), targetPos, Curve::Linear, true), time, false, kNoDelay);
}

Routine VexaLibrary::LocalLinearMovement(Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Move<LocalPosition>(std::move(transform), to, Curve::Linear), time, false, kNoDelay);
}

Routine VexaLibrary::LinearMovementWithDelay(Ref<Node> objectToMove, Vec3 targetPos, float time, float delayTime) {
  return RunTrack(Move<WorldPosition>(std::move(objectToMove), targetPos, Curve::Linear, true), time, true, delayTime);
}

Routine VexaLibrary::LocalLinearMovementWithDelay(Ref<Node> transform, Vec3 to, float time, float delayTime) {
  return RunTrack(Move<LocalPosition>(std::move(transform), to, Curve::Linear), time, true, delayTime);
}

Routine VexaLibrary::HideDetailWithDelay(Ref<GameObject> objectToMove, float deltaY, float time, float delayTime) {
  HideDetailTrack track;
  track.target = objectToMove ? Ref<Node>(&objectToMove->GetNode()) : Ref<Node>();
  track.object = std::move(objectToMove);
  track.deltaY = deltaY;
  track.setEndExactly = true;
  return RunTrack(std::move(track), time, true, delayTime);
}

Routine VexaLibrary::SmoothMovement(Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Move<WorldPosition>(std::move(transform), to, Curve::Smooth), time, false, kNoDelay);
}

Routine VexaLibrary::SmoothMovementUpdated(Ref<Node> transform, Ref<Node> to, float time) {
  return RunTrack(Follow(std::move(transform), std::move(to)), time, false, kNoDelay);
}

Routine VexaLibrary::SmoothMovementUpdatedDelay(Ref<Node> transform, Ref<Node> to, float time, float delay) {
  return RunTrack(Follow(std::move(transform), std::move(to)), time, true, delay);
}

Routine VexaLibrary::LocalSmoothMovement(Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Move<LocalPosition>(std::move(transform), to, Curve::Smooth), time, false, kNoDelay);
}

Routine VexaLibrary::LocalSmoothMovementWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Move<LocalPosition>(std::move(transform), to, Curve::Smooth), time, true, delayTime);
}

Routine VexaLibrary::LocalSmoothMovementPoping(Ref<Node> transform, Vec3 to, float time) {
  PopingTrack track;
  track.target = std::move(transform);
  track.curve = Curve::Smooth;
  track.goal = to;
  return RunTrack(std::move(track), time, false, kNoDelay);
}

Routine VexaLibrary::ParabolaMovement(Ref<Node> transform, Vec3 to, float height, float time) {
  ParabolaTrack track;
  track.node = std::move(transform);
  track.to = to;
  track.height = height;
  return RunTrack(std::move(track), time, false, kNoDelay);
}

Routine VexaLibrary::SmoothFollowingUpdatedWithParenting(Ref<Node> transform, Ref<Node> to, float time) {
  ParentingFollowTrack track;
  track.node = std::move(transform);
  track.goal = std::move(to);
  return RunTrack(std::move(track), time, false, kNoDelay);
}

Routine VexaLibrary::NegativeButtonReaction(Ref<Node> transform, float time, bool hasDefaultX, float defaultX) {
  NegativeReactionTrack track;
  track.target = std::move(transform);
  track.hasDefaultX = hasDefaultX;
  track.defaultX = defaultX;
  return RunTrack(std::move(track), time, false, kNoDelay);
}

}  // namespace tc
