/*
 * Runs the two panels that close a wave: one pays out a reward, the other reloads the active
 * scene. In Awake each panel notes where its parts rest and parks them 2000 units away; SlideIn
 * and SlideOut then move them between those two places while a black background darkens or clears.
 * A click ends either panel: the win panel pays and then hides, the lose panel hides and then
 * leaves behind a curtain. SetReward has to come before the click, since the sum is read at that
 * moment.
 */
#include "game/ui/wave_panels.h"

#include <initializer_list>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/scene/async_scene_load.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/core/haptic_gate.h"
#include "game/core/stored_keys.h"
#include "game/flow/global_game_manager.h"  // calls up: the chest pays into the run's money
#include "game/tween/vexa_library.h"
#include "game/ui/screen_parts.h"

namespace tc {

namespace {

const Vec3 kAbove{0, 2000, 0};
const Vec3 kBelow{0, -2000, 0};
constexpr float kDarkAlpha = 0.75f;
constexpr float kDarken = 0.3f;
constexpr float kSlideIn = 0.5f;
constexpr float kLighten = 0.5f;
constexpr float kSlideOut = 0.3f;
// Parts are switched off, and touches reach the game again, once they have slid away.
constexpr float kGone = 0.5f;
constexpr float kCurtainFade = 0.5f;
// Longer than the curtain's fade, which leaves 0.1 second of full black before the new scene may
// switch in.
constexpr float kReloadDelay = 0.6f;

// A part of a panel with where it rests on screen and which way it leaves.
struct SlidingPart {
  // Held by reference, so a SlidingPart is good only while the panel's own Ref and rest position
  // live, as they do throughout a SlideIn or SlideOut call.
  const Ref<Node>& node;
  const Vec3& rest;
  Vec3 away;
};

void SlideIn(Behaviour& panel, const Ref<UiImage>& background, std::initializer_list<SlidingPart> parts) {
  // An earlier SlideOut may have switched the parts off, so they are switched on before they move.
  for (const SlidingPart& part : parts) SetPartActive(part.node, true);
  if (background) {
    background->SetColor(Color(0, 0, 0, 0));
    // Touches are caught from the start, while the black is still clear.
    background->SetRaycastTarget(true);
  }
  panel.StartRoutine(VexaLibrary::ImageAlpha(background, kDarkAlpha, kDarken));
  for (const SlidingPart& part : parts) {
    panel.StartRoutine(VexaLibrary::LocalSmoothMovement(part.node, part.rest, kSlideIn));
  }
}

// Parts head for their rest position plus the way they leave, not for an offset from where they
// are now. A part resting at y 300 with kAbove goes to 2300 even when the panel is hidden halfway
// through sliding in.
void SlideOut(Behaviour& panel, const Ref<UiImage>& background, std::initializer_list<SlidingPart> parts) {
  panel.StartRoutine(VexaLibrary::ImageAlpha(background, 0, kLighten));
  for (const SlidingPart& part : parts) {
    panel.StartRoutine(VexaLibrary::LocalSmoothMovement(part.node, part.rest + part.away, kSlideOut));
  }
  // These waits start together with the slides. At 0.5 against 0.3 seconds they leave 0.2 to
  // spare; a kSlideOut longer than kGone would make parts vanish on the way.
  for (const SlidingPart& part : parts) {
    if (part.node) panel.StartRoutine(VexaLibrary::Deactivate(&part.node->GetGameObject(), kGone));
  }
  panel.StartRoutine(VexaLibrary::ChangeRaycastImage(background, false, kGone));
}

void ButtonFeedback(Engine& engine) {
  engine.Module<HapticGate>().PulseGated(HapticType::Light);
  if (SoundManager::Instance) SoundManager::Instance->ButtonClick();
}

// A missing text gives an empty Ref, which ParkOffScreen and SetPartActive pass over.
Ref<Node> NodeOf(const Ref<UiText>& text) { return text ? Ref<Node>(&text->GetNode()) : Ref<Node>(); }

}  // namespace

void WaveWinPanel::Reflect(TypeBuilder<WaveWinPanel>& t) {
  t.Field("_blackBackground", &WaveWinPanel::_blackBackground)
      .Field("_chestGlow", &WaveWinPanel::_chestGlow)
      .Field("_chest", &WaveWinPanel::_chest)
      .Field("_waveCompleteText", &WaveWinPanel::_waveCompleteText)
      .Field("_rewardSignText", &WaveWinPanel::_rewardSignText)
      .Field("_getRewardButton", &WaveWinPanel::_getRewardButton);
  t.Method("ShowWinPanel", &WaveWinPanel::ShowWinPanel).Method("GetButtonClick", &WaveWinPanel::GetButtonClick);
}

// Parking must happen once and before the first showing, because it takes the present position as
// the place of rest. Parked twice, a part resting at y 300 would have 2300 noted as its rest.
void WaveWinPanel::Awake() {
  Instance.Register(*this);
  ParkOffScreen(_chestGlow, _chestGlowPos, kAbove);
  ParkOffScreen(_chest, _chestPos, kAbove);
  ParkOffScreen(NodeOf(_waveCompleteText), _waveCompleteTextPos, kAbove);
  ParkOffScreen(_rewardSignText, _rewardSignTextPos, kAbove);
  ParkOffScreen(_getRewardButton, _getRewardButtonPos, kBelow);
}

void WaveWinPanel::SetReward(std::int32_t money) {
  // Stored before the sign is looked for, so a panel without a sign still pays the right sum.
  _reward = money;
  if (!_rewardSignText) return;
  for (UiText* text : _rewardSignText->GetGameObject().GetComponentsInChildren<UiText>(true)) {
    text->SetText("+" + std::to_string(money));
  }
}

void WaveWinPanel::ShowWinPanel() {
  _isShown = true;
  // Each showing allows one payment.
  _rewardPaid = false;
  Ref<Node> caption = NodeOf(_waveCompleteText);
  SlideIn(*this, _blackBackground,
          {{_chestGlow, _chestGlowPos, kAbove},
           {_chest, _chestPos, kAbove},
           {caption, _waveCompleteTextPos, kAbove},
           {_rewardSignText, _rewardSignTextPos, kAbove},
           {_getRewardButton, _getRewardButtonPos, kBelow}});
}

void WaveWinPanel::GetButtonClick() {
  // Paying has to come before hiding: HideWinPanel clears _isShown, and PayReward refuses once
  // that is false.
  PayReward();
  HideWinPanel();
  ButtonFeedback(GetEngine());
}

void WaveWinPanel::PayReward() {
  // The button stays on while it slides away, so a second click can still arrive; either flag
  // turns it down.
  if (_rewardPaid || !_isShown) return;
  _rewardPaid = true;
  if (!GlobalGameManager::Instance) {
    GetEngine().Log().Warning("wave reward without the start-up scene's GlobalGameManager: nothing paid");
    return;
  }
  GlobalGameManager& manager = *GlobalGameManager::Instance;
  manager.Money = stored_keys::AddWithinRange(stored_keys::kMoney, manager.Money, _reward);
  // The store gets the manager's new figure, so the two agree.
  GetEngine().Store().SetInt(stored_keys::kMoney, manager.Money);
}

void WaveWinPanel::HideWinPanel() {
  _isShown = false;
  Ref<Node> caption = NodeOf(_waveCompleteText);
  SlideOut(*this, _blackBackground,
           {{_chestGlow, _chestGlowPos, kAbove},
            {_chest, _chestPos, kAbove},
            {caption, _waveCompleteTextPos, kAbove},
            {_rewardSignText, _rewardSignTextPos, kAbove},
            {_getRewardButton, _getRewardButtonPos, kBelow}});
}

void WaveLosePanel::Reflect(TypeBuilder<WaveLosePanel>& t) {
  t.Field("_blackBackground", &WaveLosePanel::_blackBackground)
      .Field("_waveLoseText", &WaveLosePanel::_waveLoseText)
      .Field("_reviveButton", &WaveLosePanel::_reviveButton)
      .Field("_blackCurtain", &WaveLosePanel::_blackCurtain);
  t.Method("ShowLosePanel", &WaveLosePanel::ShowLosePanel)
      .Method("ReviveButtonClick", &WaveLosePanel::ReviveButtonClick)
      .Method("LoadScene", &WaveLosePanel::LoadScene);
}

void WaveLosePanel::Awake() {
  Instance.Register(*this);
  ParkOffScreen(NodeOf(_waveLoseText), _waveLoseTextPos, kAbove);
  ParkOffScreen(_reviveButton, _reviveButtonPos, kBelow);
}

void WaveLosePanel::ShowLosePanel() {
  _isShown = true;
  Ref<Node> caption = NodeOf(_waveLoseText);
  SlideIn(*this, _blackBackground, {{caption, _waveLoseTextPos, kAbove}, {_reviveButton, _reviveButtonPos, kBelow}});
}

void WaveLosePanel::ReviveButtonClick() {
  if (_isLeaving) return;
  // Nothing here sets this back, so further clicks while the button slides away cannot start a
  // second load.
  _isLeaving = true;
  HideLosePanel();
  ButtonFeedback(GetEngine());
  // The curtain stays down until the level is back, unlike the HUD's own fade that lifts again.
  asyncOperation = LeaveBehindCurtain(*this, _blackCurtain, kCurtainFade, GetEngine().ActiveSceneName(), kReloadDelay);
}

// LeaveBehindCurtain has this called after kReloadDelay, through a pointer to Screen::LoadScene,
// so the name has to stay as it is. Until then the load waits in asyncOperation, which is empty
// before the revive click.
void WaveLosePanel::LoadScene() {
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void WaveLosePanel::HideLosePanel() {
  _isShown = false;
  Ref<Node> caption = NodeOf(_waveLoseText);
  SlideOut(*this, _blackBackground, {{caption, _waveLoseTextPos, kAbove}, {_reviveButton, _reviveButtonPos, kBelow}});
}

TC_REGISTER_COMPONENT(WaveWinPanel);
TC_REGISTER_COMPONENT(WaveLosePanel);

}  // namespace tc
