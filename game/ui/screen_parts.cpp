#include "game/ui/screen_parts.h"

#include "engine/ui/ui_image.h"
#include "game/tween/vexa_library.h"

namespace tc {

void FadeCurtainIn(Behaviour& runner, const Ref<UiImage>& curtain, float time) {
  if (!curtain) return;
  curtain->SetColor(Color(0, 0, 0, 0));
  curtain->GetGameObject().SetActive(true);
  runner.StartRoutine(VexaLibrary::ImageAlpha(curtain, 1, time));
}

}  // namespace tc
