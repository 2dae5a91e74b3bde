// VexaLibrary: the members that turn nodes.
#include "game/tween/tween_access.h"
#include "game/tween/tween_track.h"
#include "game/tween/vexa_library.h"

namespace tc {

using namespace tween;

namespace {

template <class Access>
Routine Rotate(Ref<Node> node, Vec3 targetRotate, float time, bool delayed, float delay) {
  ValueTrack<Access> track;
  track.target = std::move(node);
  track.to = targetRotate;
  track.curve = Curve::Angle;
  track.rule = kUpToOne;
  return RunTrack(std::move(track), time, delayed, delay);
}

// Faces a node, once a step, for the whole time; ends when either node is gone.
struct LookAtTrack : TrackDefaults {
  Ref<Node> node;
  Ref<Node> target;

  bool Alive() const { return node && target; }
  void Begin() {}
  bool Runs(float t) const { return t <= 1; }
  void Apply(float, float) { node->LookAt(target->Position(), axis::Up); }
};

// Orbits the vertical line through a centre by half a turn over the time (a little more, since
// the last step passes the end); ends when either node is gone.
struct OrbitTrack : TrackDefaults {
  Ref<Node> node;
  Ref<Node> centre;
  float time = 1;

  bool Alive() const { return node && centre; }
  void Begin() {}
  bool Runs(float t) const { return t <= 1; }
  void Apply(float, float dt) {
    // No time at all makes the half turn in one step.
    float degrees = time > 0 ? dt / time * 180.0f : 180.0f;
    node->RotateAround(centre->Position(), axis::Up, degrees);
  }
};

// Spins one local Euler axis at `speed` degrees per second, then sets it to start + speed × time
// so the total turn does not depend on the frame times.
struct SpinTrack : TrackDefaults {
  Ref<Node> node;
  int axisIndex = 1;
  float speed = 0;
  float time = 0;
  float start = 0;

  bool Alive() const { return static_cast<bool>(node); }
  void Begin() { start = node->LocalEulerAngles()[axisIndex]; }
  bool Runs(float t) const { return t < 1; }
  void Apply(float, float dt) {
    Vec3 angles = node->LocalEulerAngles();
    angles[axisIndex] += speed * dt;
    node->SetLocalEulerAngles(angles);
  }
  void End() {
    Vec3 angles = node->LocalEulerAngles();
    angles[axisIndex] = start + speed * time;
    node->SetLocalEulerAngles(angles);
  }
};

Routine Spin(Ref<Node> node, int axisIndex, float speed, float time) {
  SpinTrack track;
  track.node = std::move(node);
  track.axisIndex = axisIndex;
  track.speed = speed;
  track.time = time;
  return RunTrack(std::move(track), time, false, 0);
}

}  // namespace

Routine VexaLibrary::RotateEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time) {
  return Rotate<WorldEuler>(std::move(objectToRotate), targetRotate, time, false, 0);
}

Routine VexaLibrary::RotateEulerDelay(Ref<Node> objectToRotate, Vec3 targetRotate, float time, float delay) {
  return Rotate<WorldEuler>(std::move(objectToRotate), targetRotate, time, true, delay);
}

Routine VexaLibrary::RotateLocalEuler(Ref<Node> objectToRotate, Vec3 targetRotate, float time) {
  return Rotate<LocalEuler>(std::move(objectToRotate), targetRotate, time, false, 0);
}

Routine VexaLibrary::RotateLocalEulerDelay(Ref<Node> objectToRotate, Vec3 targetRotate, float time, float delay) {
  return Rotate<LocalEuler>(std::move(objectToRotate), targetRotate, time, true, delay);
}

Routine VexaLibrary::LookAtCamera(Ref<Node> obj, Ref<Node> target, float time) {
  LookAtTrack track;
  track.node = std::move(obj);
  track.target = std::move(target);
  return RunTrack(std::move(track), time, false, 0);
}

Routine VexaLibrary::RotateAroundObject(Ref<Node> cameraTransform, Ref<Node> centerTransform, float time) {
  OrbitTrack track;
  track.node = std::move(cameraTransform);
  track.centre = std::move(centerTransform);
  track.time = time;
  return RunTrack(std::move(track), time, false, 0);
}

Routine VexaLibrary::RotateAroundY(Ref<Node> transform, float speed, float time) {
  return Spin(std::move(transform), 1, speed, time);
}

Routine VexaLibrary::RotateAroundZ(Ref<Node> transform, float speed, float time) {
  return Spin(std::move(transform), 2, speed, time);
}

}  // namespace tc
