// Small steps the HUD and the result screens share: switching a referenced part on or off, and
// bringing the black curtain down before a scene change.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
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

// Clear black, switched on, then faded to opaque over `time` by a routine on `runner`.
void FadeCurtainIn(Behaviour& runner, const Ref<UiImage>& curtain, float time);

}  // namespace tc
