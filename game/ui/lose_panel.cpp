#include "game/ui/lose_panel.h"

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/scene/async_scene_load.h"
#include "engine/ui/ui_image.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/stored_keys.h"
#include "game/tween/vexa_library.h"
#include "game/ui/screen_parts.h"

namespace tc {

namespace {

constexpr float kReloadDelay = 0.6f;
constexpr float kSkipLoadDelay = 1.0f;
constexpr float kCurtainFade = 0.5f;
const Vec3 kOffScreen{0, 3000, 0};

}  // namespace

void LosePanel::Reflect(TypeBuilder<LosePanel>& t) {
  t.Field("_loseBackground", &LosePanel::_loseBackground)
      .Field("_blackCurtain", &LosePanel::_blackCurtain)
      .Field("_tryAgainText", &LosePanel::_tryAgainText)
      .Field("_revivePanel", &LosePanel::_revivePanel)
      .Field("_reviveButton", &LosePanel::_reviveButton)
      .Field("_retryButton", &LosePanel::_retryButton)
      .Field("_skipButton", &LosePanel::_skipButton)
      .Field("_reviveWasUsed", &LosePanel::_reviveWasUsed);
  t.Method("UpdateLosePanel", &LosePanel::UpdateLosePanel)
      .Method("LoseButtonClick", &LosePanel::LoseButtonClick)
      .Method("ReviveButtonClick", &LosePanel::ReviveButtonClick)
      .Method("SkipButtonClick", &LosePanel::SkipButtonClick)
      .Method("LoadScene", &LosePanel::LoadScene);
}

// Runs when the panel is first activated, at the latest by the HUD just before it is shown.
void LosePanel::Awake() {
  if (_loseBackground) _loseBackground->SetColor(Color(0, 0, 0, 0));
  ParkOffScreen(_tryAgainText, _tryAgainTextPos, kOffScreen);
  ParkOffScreen(_reviveButton, _reviveButtonPos, -kOffScreen);
  ParkOffScreen(_retryButton, _retryButtonPos, -kOffScreen);
  ParkOffScreen(_skipButton, _skipButtonPos, -kOffScreen);
  if (_revivePanel) {
    _revivePanelScale = _revivePanel->LocalScale();
    _revivePanel->SetLocalScale(Vec3(0));
  }
}

void LosePanel::UpdateLosePanel() {
  if (_loseBackground) _loseBackground->SetEnabled(true);
  SetPartActive(_retryButton, true);
  SetPartActive(_tryAgainText, true);
  StartRoutine(VexaLibrary::ImageAlpha(_loseBackground, 0.3f, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_tryAgainText, _tryAgainTextPos, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovementWithDelay(0, _retryButton, _retryButtonPos, 0.3f));
  LoseButtonClick(false);
}

void LosePanel::LoseButtonClick(bool automatic) {
  (void)automatic;
  if (_isLeaving) return;
  _isLeaving = true;
  asyncOperation = LeaveBehindCurtain(*this, _blackCurtain, kCurtainFade, GetEngine().ActiveSceneName(), kReloadDelay);
}

void LosePanel::ReviveButtonClick() {
  _reviveWasUsed = true;
  if (_loseBackground) _loseBackground->SetEnabled(false);
  SetPartActive(_reviveButton, false);
  SetPartActive(_retryButton, false);
  SetPartActive(_revivePanel, false);
  SetPartActive(_tryAgainText, false);
  SetPartActive(_skipButton, false);
  _startToReviveTimer = false;
}

void LosePanel::SkipButtonClick() {
  if (_isLeaving) return;
  if (!GlobalGameManager::Instance) {
    GetEngine().Log().Warning("lose screen without the start-up scene's GlobalGameManager: nothing skipped");
    return;
  }
  _isLeaving = true;
  GlobalGameManager& manager = *GlobalGameManager::Instance;
  manager.Level = stored_keys::AddWithinRange(stored_keys::kLevel, manager.Level, 1);
  GetEngine().Store().SetInt(stored_keys::kLevel, manager.Level);
  // A skip leaves without the curtain.
  asyncOperation = LeaveBehindCurtain(*this, Ref<UiImage>(), 0, manager.GetNextSceneName(), kSkipLoadDelay);
}

void LosePanel::LoadScene() {
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

TC_REGISTER_COMPONENT(LosePanel);

}  // namespace tc
