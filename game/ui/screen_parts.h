// Small steps the HUD and the result screens share: switching a referenced part on or off, parking
// a sliding part off screen or sliding it in from there, and leaving for another scene behind the
// black curtain.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace tc {

class AsyncSceneLoad;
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

// A result screen's way out: `scene` loads in the background while the curtain, when there is
// one, fades in over `fade`; the screen's own LoadScene, called after `delay`, lets it switch in.
template <class Screen>
std::shared_ptr<AsyncSceneLoad> LeaveBehindCurtain(Screen& screen, const Ref<UiImage>& curtain, float fade,
                                                   std::string_view scene, float delay) {
  FadeCurtainIn(screen, curtain, fade);
  std::shared_ptr<AsyncSceneLoad> load = screen.GetEngine().LoadSceneAsync(scene);
  screen.Invoke(&Screen::LoadScene, "LoadScene", delay);
  return load;
}

}  // namespace tc
