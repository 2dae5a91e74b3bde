/*
 * Puts a part or the curtain in its starting state at once, then leaves the motion to a tween
 * routine on the caller's behaviour.
 */
#include "game/ui/screen_parts.h"

#include "engine/ui/ui_image.h"
#include "game/tween/vexa_library.h"

namespace tc {

void SlideInFrom(Behaviour& runner, const Ref<Node>& part, Vec3 offset, float time) {
  if (!part) return;
  Vec3 rest = part->LocalPosition();
  part->SetLocalPosition(rest + offset);
  runner.StartRoutine(VexaLibrary::LocalLinearMovementWithDelay(part, rest, time, 0));
}

void FadeCurtainIn(Behaviour& runner, const Ref<UiImage>& curtain, float time) {
  if (!curtain) return;
  // Made clear before it is switched on, so whatever alpha it had last does not show first.
  curtain->SetColor(Color(0, 0, 0, 0));
  curtain->GetGameObject().SetActive(true);
  runner.StartRoutine(VexaLibrary::ImageAlpha(curtain, 1, time));
}

}  // namespace tc
