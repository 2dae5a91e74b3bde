// VexaLibrary: the members that scale nodes.
#include "game/tween/tween_access.h"
#include "game/tween/tween_track.h"
#include "game/tween/vexa_library.h"

namespace tc {

using namespace tween;

namespace {

// Start value, start flag and run rule stay at the track's defaults here; ScaleFromToByTime sets
// all three on the returned track before running it.
ValueTrack<tween::LocalScale> Scale(Ref<Node> node, Vec3 to) {
  ValueTrack<tween::LocalScale> track;
  track.target = std::move(node);
  track.to = to;
  return track;
}

// The pops: two halves of half the time each.
enum class Pop { AroundNormal, ToZero, FromZero };

struct PopTrack : PhasedTrack<tween::LocalScale, 2> {
  Pop kind = Pop::AroundNormal;
  bool oneAsNormal = false;
  Vec3 normal{1};

  // The phases depend on the node's scale, so they are built from the value read here rather than
  // when the routine is requested.
  void Begin() {
    Vec3 current = target->LocalScale();
    switch (kind) {
      case Pop::AroundNormal:
        // With `oneAsNormal` the pop goes 1, 1.1, 1 whatever the node's scale; without it a node
        // at 2 goes 2, 2.2, 2. Passing true keeps a pop begun while another has the node enlarged
        // from taking that larger scale as normal.
        normal = oneAsNormal ? Vec3(1) : current;
        phases[0] = {normal, 1.1f * normal, 0.5f, kBelowOne, false};
        phases[1] = {1.1f * normal, normal, 0.5f, kBelowOne, false};
        break;
      case Pop::ToZero:
        phases[0] = {current, 1.1f * current, 0.5f, kBelowOne, false};
        phases[1] = {Vec3(0), Vec3(0), 0.5f, kBelowOne, true};
        break;
      // The dot product is the squared length: 0.05 on each axis gives 0.0075 and falls back to 1,
      // while 0.1 gives 0.03 and is kept.
      case Pop::FromZero:
        // A scale that is nearly nothing is no size to grow back to.
        normal = glm::dot(current, current) > 0.01f ? current : Vec3(1);
        phases[0] = {Vec3(0), 1.1f * normal, 0.5f, kBelowOne, false};
        phases[1] = {Vec3(0), normal, 0.5f, kBelowOne, true};
        break;
    }
  }
  void End() {
    // Settles the node exactly on its resting scale. The other kinds write nothing here and stay
    // at whatever their phases last wrote.
    if (kind == Pop::FromZero) target->SetLocalScale(normal);
  }
};

Routine RunPop(Ref<Node> node, float time, Pop kind, bool oneAsNormal) {
  PopTrack track;
  track.target = std::move(node);
  track.kind = kind;
  track.oneAsNormal = oneAsNormal;
  return RunTrack(std::move(track), time, false, 0);
}

}  // namespace

Routine VexaLibrary::LocalScale(Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Scale(std::move(transform), to), time, false, 0);
}

// The delay counts from the call, so tweens can be chained by giving the second a delay equal to
// the first's time, as HudStatus::PulseMoney does with 0 and 0.12.
Routine VexaLibrary::LocalScaleWithDelay(float delayTime, Ref<Node> transform, Vec3 to, float time) {
  return RunTrack(Scale(std::move(transform), to), time, true, delayTime);
}

Routine VexaLibrary::ScaleFromToByTime(Ref<Node> objectToScale, Vec3 fromScale, Vec3 targetScale, float time) {
  auto track = Scale(std::move(objectToScale), targetScale);
  track.from = fromScale;
  track.fromGiven = true;
  track.rule = kUpToOne;
  return RunTrack(std::move(track), time, false, 0);
}

Routine VexaLibrary::PopScale(Ref<Node> transform, float time, bool oneAsNormal) {
  return RunPop(std::move(transform), time, Pop::AroundNormal, oneAsNormal);
}

Routine VexaLibrary::PopScaleToZero(Ref<Node> transform, float time) {
  return RunPop(std::move(transform), time, Pop::ToZero, false);
}

Routine VexaLibrary::PopScaleFromZero(Ref<Node> transform, float time) {
  return RunPop(std::move(transform), time, Pop::FromZero, false);
}

}  // namespace tc
