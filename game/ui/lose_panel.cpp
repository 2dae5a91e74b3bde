/*
 * Drives the lose screen in three stages: hide, show, leave. Awake stores where the scene placed
 * the captions and buttons and moves them out of sight, and UpdateLosePanel slides them back to
 * those stored places, so Awake has to run first. Showing the screen also counts the loss in the
 * key-value store and starts a timer that ends in a restart. Retry, timer and skip share
 * _isLeaving: the first one to start a load wins and the others then return without effect. The
 * pending load stays in asyncOperation until LoadScene lets it switch in.
 */
#include "game/ui/lose_panel.h"

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/scene/async_scene_load.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/core/stored_keys.h"
#include "game/flow/game_controller.h"      // calls up: the caption tells how the level was lost
#include "game/flow/global_game_manager.h"  // calls up: losses in a row are counted per run level
#include "game/tween/vexa_library.h"
#include "game/ui/loss_caption.h"
#include "game/ui/screen_parts.h"

namespace tc {

namespace {

constexpr float kReloadDelay = 0.6f;
constexpr float kSlideIn = 0.3f;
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
      .Field("_cause", &LosePanel::_cause)
      .Field("_causeIcon", &LosePanel::_causeIcon)
      .Field("_causeText", &LosePanel::_causeText)
      .Field("_readableTime", &LosePanel::_readableTime)
      .Field("_reviveWasUsed", &LosePanel::_reviveWasUsed);
  // RestartOnItsOwn is registered under the same string that UpdateLosePanel hands to Invoke;
  // rename both together.
  t.Method("UpdateLosePanel", &LosePanel::UpdateLosePanel)
      .Method("LoseButtonClick", &LosePanel::LoseButtonClick)
      .Method("ReviveButtonClick", &LosePanel::ReviveButtonClick)
      .Method("SkipButtonClick", &LosePanel::SkipButtonClick)
      .Method("LoadScene", &LosePanel::LoadScene)
      .Method("RestartOnItsOwn", &LosePanel::RestartOnItsOwn);
}

// Runs when the panel is first activated, at the latest by the HUD just before it is shown.
void LosePanel::Awake() {
  // Fully transparent to begin with, so the fade to 0.3 in UpdateLosePanel starts from nothing.
  if (_loseBackground) _loseBackground->SetColor(Color(0, 0, 0, 0));
  ParkOffScreen(_tryAgainText, _tryAgainTextPos, kOffScreen);
  ParkOffScreen(_cause, _causePos, kOffScreen);
  // The buttons get the negated offset and so come in from the opposite side to the captions.
  ParkOffScreen(_reviveButton, _reviveButtonPos, -kOffScreen);
  ParkOffScreen(_retryButton, _retryButtonPos, -kOffScreen);
  ParkOffScreen(_skipButton, _skipButtonPos, -kOffScreen);
  // Hidden by a zero scale instead of an offset; its own scale is saved first, since zero would
  // erase it.
  if (_revivePanel) {
    _revivePanelScale = _revivePanel->LocalScale();
    _revivePanel->SetLocalScale(Vec3(0));
  }
}

void LosePanel::UpdateLosePanel() {
  if (_loseBackground) _loseBackground->SetEnabled(true);
  // The parts are switched on while still parked, so they come into view by sliding and do not pop
  // up in place.
  SetPartActive(_retryButton, true);
  SetPartActive(_tryAgainText, true);
  ShowCause();
  StartRoutine(VexaLibrary::ImageAlpha(_loseBackground, 0.3f, kSlideIn));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_tryAgainText, _tryAgainTextPos, kSlideIn));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_cause, _causePos, kSlideIn));
  StartRoutine(VexaLibrary::LocalSmoothMovementWithDelay(0, _retryButton, _retryButtonPos, kSlideIn));
  // Has to come before the skip check below. The field starts at 0 in a freshly loaded scene, and
  // CountLoss fills it from the store with this loss included.
  CountLoss();
  // A level lost again and again must not block the way on.
  if (_lossesInARow >= kLossesBeforeSkip) {
    SetPartActive(_skipButton, true);
    StartRoutine(VexaLibrary::LocalSmoothMovementWithDelay(0, _skipButton, _skipButtonPos, kSlideIn));
  }
  // Restarting at once would take the screen away before anyone could read it.
  Invoke(&LosePanel::RestartOnItsOwn, "RestartOnItsOwn", kSlideIn + _readableTime);
}

// Without a GameController the reason is empty and the character null, which DescribeLoss turns
// into its fallback, "Knocked out".
void LosePanel::ShowCause() {
  SetPartActive(_cause, true);
  GameController* level = GameController::Instance.Get();
  LossCaption caption =
      DescribeLoss(level ? level->EndReason() : std::string_view(), level ? level->DecidedBy() : nullptr);
  if (_causeIcon) _causeIcon->SetText(caption.icon);
  if (_causeText) _causeText->SetText(caption.text);
}

// The streak lives in the store because the panel's own field is lost when the level reloads. With
// level 7 stored and a count of 2, another loss on level 7 gives 3 and brings up SKIP; a loss on
// level 8 instead starts again at 1. Without the manager the count stays 0 and SKIP is not
// offered.
void LosePanel::CountLoss() {
  if (!GlobalGameManager::Instance) return;
  KeyValueStore& store = GetEngine().Store();
  std::int32_t level = GlobalGameManager::Instance->Level;
  bool sameLevel = store.GetInt(stored_keys::kLossesInARowLevel) == level;
  _lossesInARow =
      sameLevel ? stored_keys::AddWithinRange(stored_keys::kLossesInARow, store.GetInt(stored_keys::kLossesInARow), 1)
                : 1;
  // Level and count are written together: the next loss trusts the count only if the stored level
  // matches.
  store.SetInt(stored_keys::kLossesInARowLevel, level);
  store.SetInt(stored_keys::kLossesInARow, _lossesInARow);
}

// Gives the timer a call without arguments. With the default _readableTime it fires 2.3 seconds
// after the screen is shown (0.3 + 2), and finds _isLeaving set if the player has already tapped
// RETRY or SKIP.
void LosePanel::RestartOnItsOwn() { LoseButtonClick(true); }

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

// The manager is checked before _isLeaving is set, so a skip that cannot happen leaves RETRY and
// the timed restart working.
void LosePanel::SkipButtonClick() {
  if (_isLeaving) return;
  if (!GlobalGameManager::Instance) {
    GetEngine().Log().Warning("lose screen without the start-up scene's GlobalGameManager: nothing skipped");
    return;
  }
  _isLeaving = true;
  GlobalGameManager& manager = *GlobalGameManager::Instance;
  // The new level is stored before the load begins. Skipping also ends the streak: the stored loss
  // level is still the old one, so a first loss on the new level counts as 1.
  manager.Level = stored_keys::AddWithinRange(stored_keys::kLevel, manager.Level, 1);
  GetEngine().Store().SetInt(stored_keys::kLevel, manager.Level);
  // A skip leaves without the curtain.
  asyncOperation = LeaveBehindCurtain(*this, Ref<UiImage>(), 0, manager.GetNextSceneName(), kSkipLoadDelay);
}

// Does nothing until a restart or skip has begun a load, as asyncOperation is empty before that.
void LosePanel::LoadScene() {
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

TC_REGISTER_COMPONENT(LosePanel);

}  // namespace tc
