// Small steps the HUD and the result screens share: switching a referenced part on or off, parking
// a sliding part off screen or sliding it in from there, and bringing the black curtain down
// before a scene change.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace tc {

class UiImage;

// A part the scene did not set is left alone.
inline void SetPartActive(const Ref<GameObject>& part, bool active) {
  if (part) part->SetActive(active);
}
inline void SetPartActive(const Ref<Node>& part, bool active) {
  if (part) part->GetGameObject().SetActive(active);
}

// Remembers where a sliding part rests, then moves it away by `offset` to wait off screen.
inline void ParkOffScreen(const Ref<Node>& part, Vec3& rest, Vec3 offset) {
  if (!part) return;
  rest = part->LocalPosition();
  part->SetLocalPosition(rest + offset);
}

// Moves a part away by `offset` and slides it straight back to where it rests over `time`, by a
// routine on `runner`.
void SlideInFrom(Behaviour& runner, const Ref<Node>& part, Vec3 offset, float time);

// Clear black, switched on, then faded to opaque over `time` by a routine on `runner`.
void FadeCurtainIn(Behaviour& runner, const Ref<UiImage>& curtain, float time);

}  // namespace tc
