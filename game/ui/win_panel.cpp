/*
 * Drives the win screen from its first slide to the load of the next level. UpdateWinPanel shows
 * the reward, chooses a closed skin, counts this win towards it and, when the count reaches total,
 * schedules the skin stage that replaces the reward. Continue, x5, no-thanks and take-skin all end
 * in WinButtonClick, which pays, stores and starts the load; restart goes its own way. They share
 * _isLeaving, so whichever acts first shuts out the others and a late skin stage. The new count
 * lives in current and reaches the store only in WinButtonClick, so a restart leaves the stored
 * progress as it was.
 */
#include "game/ui/win_panel.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/scene/async_scene_load.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/actors/digger_skin.h"
#include "game/audio/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/flow/global_game_manager.h"  // calls up: the win screen pays the reward, moves the level on
#include "game/tween/vexa_library.h"
#include "game/ui/screen_parts.h"

namespace tc {

namespace {

// Skin numbers run from 0 to 2: this sizes the array of closed flags, bounds the searches and
// wraps the number after a skipped skin.
constexpr int kSkinCount = 3;
// Longer than kCurtainFade, which gives the curtain time to close before the next scene may switch
// in.
constexpr float kLoadDelay = 1.0f;
constexpr float kCurtainFade = 0.5f;
// The skin stage opens once the reward and the filled progress bar have been seen.
constexpr float kSkinStageDelay = 1.0f;
constexpr float kProgressEase = 0.5f;
constexpr float kSkinPartSlide = 0.3f;
constexpr float kSkinStageDim = 0.35f;
// Where the sliding parts wait off screen, from their rest positions: head panels above, buttons
// below, the reward panel to the left (it leaves downward with the buttons).
const Vec3 kHeadOffstage{0, 1000, 0};
const Vec3 kButtonOffstage{0, -2000, 0};
const Vec3 kRewardOffstage{-2000, 0, 0};

// A text the scene leaves unassigned is passed over, so the rest of the screen still works.
void SetText(const Ref<UiText>& text, const std::string& value) {
  if (text) text->SetText(value);
}

// The first closed skin in [from, to), if any.
std::optional<int> FirstClosedSkin(const bool (&closed)[kSkinCount], int from, int to) {
  // An empty or reversed range simply finds nothing, as with 3 to 3 when the stored number is past
  // the last skin. Callers keep both ends within the array.
  for (int i = from; i < to; ++i) {
    if (closed[i]) return i;
  }
  return std::nullopt;
}

}  // namespace

// The total field is registered along with the references, so a value other than
// kSkinProgressTotal can arrive here; the counting below therefore goes by total.
void WinPanel::Reflect(TypeBuilder<WinPanel>& t) {
  t.Field("_blackCurtain", &WinPanel::_blackCurtain)
      .Field("_finishBackground", &WinPanel::_finishBackground)
      .Field("_rewardMoneyText", &WinPanel::_rewardMoneyText)
      .Field("_finishHeadPanel", &WinPanel::_finishHeadPanel)
      .Field("_finishSkinHeadPanel", &WinPanel::_finishSkinHeadPanel)
      .Field("_finishButton", &WinPanel::_finishButton)
      .Field("_x5Button", &WinPanel::_x5Button)
      .Field("_finishRewardPanel", &WinPanel::_finishRewardPanel)
      .Field("_newSkinPanel", &WinPanel::_newSkinPanel)
      .Field("_newSkinOpenedLogo", &WinPanel::_newSkinOpenedLogo)
      .Field("_newSkinOpenedShine", &WinPanel::_newSkinOpenedShine)
      .Field("_getSkinButton", &WinPanel::_getSkinButton)
      .Field("_youClaimedTextObject", &WinPanel::_youClaimedTextObject)
      .Field("_noThanksButton", &WinPanel::_noThanksButton)
      .Field("_newSkinFiller", &WinPanel::_newSkinFiller)
      .Field("_newSkinCounter", &WinPanel::_newSkinCounter)
      .Field("_newSkinCounterShadow", &WinPanel::_newSkinCounterShadow)
      .Field("_newSkinFillerLogo", &WinPanel::_newSkinFillerLogo)
      .Field("_newSkins", &WinPanel::_newSkins)
      .Field("_x5ButtonRewardText", &WinPanel::_x5ButtonRewardText)
      .Field("_x5ButtonRewardShadowText", &WinPanel::_x5ButtonRewardShadowText)
      .Field("total", &WinPanel::total);
  t.Method("UpdateWinPanel", &WinPanel::UpdateWinPanel)
      .Method("WinButtonClick", &WinPanel::WinButtonClick)
      .Method("FinishX5ButtonClick", &WinPanel::FinishX5ButtonClick)
      .Method("NoThanksButton", &WinPanel::NoThanksButton)
      .Method("FinishOpenSkinButtonClick", &WinPanel::FinishOpenSkinButtonClick)
      .Method("RestartButtonClick", &WinPanel::RestartButtonClick)
      .Method("LoadScene", &WinPanel::LoadScene)
      .Method("GoToOpenSkinStage", &WinPanel::GoToOpenSkinStage);
}

// Runs when the panel is first activated, at the latest by the HUD just before it is shown, as the
// lose screen parks its parts too.
void WinPanel::Awake() { ParkSlidingParts(); }

void WinPanel::Start() {
  // Shown before its first frame (its object was inactive in the scene)? Then it stays up.
  if (_shown) return;
  // By now Awake has recorded the rest positions, so switching the object off loses nothing that a
  // later showing needs.
  GetGameObject().SetActive(false);
}

// Call this once, before any slide starts: a second run would take the off-screen places for the
// rest positions. A head panel resting at y 200, for example, waits at 1200 and later slides back
// to 200.
void WinPanel::ParkSlidingParts() {
  if (_finishBackground) _finishBackground->SetColor(Color(0, 0, 0, 0));
  ParkOffScreen(_finishHeadPanel, _finishHeadPanelPos, kHeadOffstage);
  ParkOffScreen(_finishButton, _finishButtonPos, kButtonOffstage);
  ParkOffScreen(_finishRewardPanel, _finishRewardPanelPos, kRewardOffstage);
  ParkOffScreen(_x5Button, _x5ButtonPos, kButtonOffstage);
}

// Awake must have run first, since the slides head for the rest positions it recorded.
void WinPanel::UpdateWinPanel(int money) {
  _shown = true;
  _money = money;
  SetText(_rewardMoneyText, std::to_string(money));
  // The shadow copy under the reward text shows the same string.
  if (_rewardMoneyText && _rewardMoneyText->GetNode().ChildCount() > 0) {
    // A first child that carries no text component is left alone.
    if (auto* shadow = _rewardMoneyText->GetNode().Child(0)->GetGameObject().GetComponent<UiText>()) {
      shadow->SetText(std::to_string(money));
    }
  }
  if (_finishBackground) _finishBackground->SetEnabled(true);
  SetPartActive(_finishHeadPanel, true);
  SetPartActive(_finishButton, true);
  SetPartActive(_finishRewardPanel, true);

  // Sets current, so it has to come before the test at the end that decides on the skin stage.
  FindSkinNextInLine();

  if (SoundManager::Instance) SoundManager::Instance->WinSound();
  // The reward and head panel arrive together after 0.6, the button last after 1.0.
  StartRoutine(VexaLibrary::ImageAlpha(_finishBackground, 0.3f, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishHeadPanel, _finishHeadPanelPos, 0.6f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishButton, _finishButtonPos, 1.0f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishRewardPanel, _finishRewardPanelPos, 0.6f));
  // With a total of 4, a stored 3 becomes 4 here and the stage is scheduled. When every skin is
  // open, current stays 0 and the reward remains.
  if (current >= total) Invoke(&WinPanel::GoToOpenSkinStage, "GoToOpenSkinStage", kSkinStageDelay);
}

// Settles which skin the progress counts towards: the stored number if that skin is still closed,
// otherwise the next closed one, wrapping round. With every skin open the number stays as stored.
void WinPanel::FindSkinNextInLine() {
  KeyValueStore& store = GetEngine().Store();
  bool closed[kSkinCount];
  bool anyClosed = false;
  for (int i = 0; i < kSkinCount; ++i) {
    closed[i] = store.GetInt(stored_keys::FinishSkinOpened(i)) == 0;
    anyClosed = anyClosed || closed[i];
  }
  _currentOpenedSkinNumber = store.GetInt(stored_keys::kFinishSkinCurrentNumber);
  Logger& log = GetEngine().Log();
  log.Log("Текущий номер открываемого скина: " + std::to_string(_currentOpenedSkinNumber));
  log.Log(std::string("Есть что открыть?  ") + (anyClosed ? "True" : "False"));

  // Upwards from the stored number first, then from the start up to it.
  std::optional<int> next = FirstClosedSkin(closed, std::max(_currentOpenedSkinNumber, 0), kSkinCount);
  if (next) _currentOpenedSkinNumber = *next;
  log.Log("После проверки открытости до конца скинов номер: " + std::to_string(_currentOpenedSkinNumber));
  // With 1 stored, skins 1 and 2 open and 0 closed, the first search finds nothing and this one
  // finds 0. The min keeps a stored number above 3 from reading past the array; a negative one
  // makes the range empty.
  if (!next) next = FirstClosedSkin(closed, 0, std::min(_currentOpenedSkinNumber, kSkinCount));
  if (next) _currentOpenedSkinNumber = *next;
  AdvanceSkinProgress(anyClosed);
}

void WinPanel::AdvanceSkinProgress(bool skinToOpen) {
  // With every skin open there is nothing to count towards.
  if (!skinToOpen) {
    SetPartActive(_newSkinPanel, false);
    return;
  }
  int stored = GetEngine().Store().GetInt(stored_keys::kFinishSkinProgress);
  // A value outside 0 to total − 1 comes from a damaged store: count from the start.
  int previous = (stored >= 0 && stored < total) ? stored : 0;
  // A stored 2 gives 3; a stored 4 or −1, with a total of 4, starts over and gives 1. The pictures
  // and counter below read the chosen skin and this new count, so they follow it.
  current = previous + 1;
  SetSkinPictures();
  ShowSkinProgress(previous);
}

// Shows the count after this win while the bar grows from the count before it. With previous 1 and
// total 4 the text ends in 2/4 and the bar runs from 0.25 to 0.5.
void WinPanel::ShowSkinProgress(int previous) {
  std::string name = DiggerSkin::Instance
                         ? DiggerSkin::Instance->LookName(DiggerSkin::LookOfFinishSkin(_currentOpenedSkinNumber))
                         : "";
  std::string counter = (name.empty() ? std::string("NEW SKIN") : "NEW SKIN: " + name) + " " + std::to_string(current) +
                        "/" + std::to_string(total);
  SetText(_newSkinCounter, counter);
  SetText(_newSkinCounterShadow, counter);
  // The counter texts are already set by now; only the bar is skipped, as a total of 0 would
  // divide by zero.
  if (!_newSkinFiller || total <= 0) return;
  float from = static_cast<float>(previous) / static_cast<float>(total);
  float to = static_cast<float>(current) / static_cast<float>(total);
  StartRoutine(VexaLibrary::SmoothFillerAmount(_newSkinFiller, from, to, kProgressEase));
}

void WinPanel::SetSkinPictures() {
  // The progress icon is the next skin's own body colour, in the digger's round shape.
  if (DiggerSkin::Instance && _newSkinFillerLogo) {
    _newSkinFillerLogo->SetColor(
        DiggerSkin::Instance->BodyColor(DiggerSkin::LookOfFinishSkin(_currentOpenedSkinNumber)));
    _newSkinFillerLogo->SetSprite("Circle");
  }
  // A skin without an entry in _newSkins keeps the coloured circle set above; otherwise its
  // picture replaces the circle while the colour stays.
  if (_currentOpenedSkinNumber < 0 || _currentOpenedSkinNumber >= static_cast<int>(_newSkins.size())) return;
  const std::string& picture = _newSkins[static_cast<size_t>(_currentOpenedSkinNumber)];
  if (_newSkinFillerLogo) _newSkinFillerLogo->SetSprite(picture);
  if (_newSkinOpenedLogo) _newSkinOpenedLogo->SetSprite(picture);
}

void WinPanel::WinButtonClick(int k) {
  if (_isLeaving) return;
  if (!GlobalGameManager::Instance) {
    GetEngine().Log().Warning("win screen without the start-up scene's GlobalGameManager: nothing paid or loaded");
    return;
  }
  // Set only after the manager check, so a tap that could pay nothing does not lock the buttons.
  _isLeaving = true;
  KeyValueStore& store = GetEngine().Store();
  // The bar was full but the skin was not taken, so the next search starts one further on: 0 leads
  // to 1, and 2 wraps to 0. The skipped skin comes round again after the other closed ones.
  if (current == total && !_skinWasClaimed) {
    GetEngine().Log().Log("Скин #" + std::to_string(_currentOpenedSkinNumber) +
                          " был пропущен, переходим к следующему");
    _currentOpenedSkinNumber = (_currentOpenedSkinNumber + 1) % kSkinCount;
    store.SetInt(stored_keys::kFinishSkinCurrentNumber, _currentOpenedSkinNumber);
  }
  GlobalGameManager& manager = *GlobalGameManager::Instance;
  // Widened to 64 bits before multiplying, so a large reward times k cannot overflow an int. A
  // reward of 50 with k of 5 adds 250.
  manager.Money = stored_keys::AddWithinRange(stored_keys::kMoney, manager.Money, std::int64_t(k) * _money);
  manager.Level = stored_keys::AddWithinRange(stored_keys::kLevel, manager.Level, 1);
  store.SetInt(stored_keys::kLevel, manager.Level);
  store.SetInt(stored_keys::kMoney, manager.Money);
  // A full bar has been offered (taken or not): the next win starts counting again.
  store.SetInt(stored_keys::kFinishSkinProgress, current >= total ? 0 : current);

  // Money, level and progress are stored before the load begins. The handle is kept because
  // LoadScene needs it to let the scene switch.
  asyncOperation = LeaveBehindCurtain(*this, _blackCurtain, kCurtainFade, manager.GetNextSceneName(), kLoadDelay);
}

void WinPanel::FinishX5ButtonClick() { WinButtonClick(5); }

// Pays the plain reward and leaves _skinWasClaimed false, which is how WinButtonClick knows that a
// full bar's offer was declined.
void WinPanel::NoThanksButton() { WinButtonClick(1); }

void WinPanel::FinishOpenSkinButtonClick() { GetSkin(); }

void WinPanel::GetSkin() {
  // Checked here as well as in WinButtonClick, because the skin is written to the store before
  // that call.
  if (_isLeaving) return;
  int n = _currentOpenedSkinNumber;
  SetPartActive(_noThanksButton, false);
  SetPartActive(_getSkinButton, false);
  SetPartActive(_youClaimedTextObject, true);
  // A number outside the skins stores nothing, yet the screen still continues with the plain
  // reward.
  if (n >= 0 && n < kSkinCount) {
    KeyValueStore& store = GetEngine().Store();
    // FindSkinNextInLine reads this mark at the next win and passes over the skin.
    store.SetInt(stored_keys::FinishSkinOpened(n), 1);
    store.SetInt(stored_keys::kBatSkin, stored_keys::FinishSkinBatIndex(n));
    store.SetInt(stored_keys::OpenBatSkin(n), 1);
    // Must be set before WinButtonClick, which would otherwise treat the skin as skipped and move
    // the number on.
    _skinWasClaimed = true;
  }
  WinButtonClick(1);
}

// Needs no GlobalGameManager and pays nothing; setting _isLeaving also keeps a pending skin stage
// from opening.
void WinPanel::RestartButtonClick() {
  if (_isLeaving) return;
  _isLeaving = true;
  GetEngine().LoadScene(GetEngine().ActiveSceneName());
}

void WinPanel::LoadScene() {
  // Does nothing until WinButtonClick has started a load and kept its handle.
  if (asyncOperation) asyncOperation->allowSceneActivation = true;
}

void WinPanel::GoToOpenSkinStage() {
  // The delayed call can arrive after the player has already tapped continue, and a second call
  // would start all the slides again.
  if (_isLeaving || _skinStageOpened) return;
  _skinStageOpened = true;
  // Dimmed lightly: the digger above the buttons shows the skin on offer, turning.
  StartRoutine(VexaLibrary::ImageAlpha(_finishBackground, kSkinStageDim, 0.5f));
  if (DiggerSkin::Instance) DiggerSkin::Instance->Show(DiggerSkin::LookOfFinishSkin(_currentOpenedSkinNumber));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishHeadPanel, _finishHeadPanelPos + kHeadOffstage, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_x5Button, _x5ButtonPos + kButtonOffstage, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishButton, _finishButtonPos + kButtonOffstage, 0.3f));
  StartRoutine(VexaLibrary::LocalSmoothMovement(_finishRewardPanel, _finishRewardPanelPos + kButtonOffstage, 0.3f));
  if (_newSkinPanel) {
    StartRoutine(VexaLibrary::LocalScale(&_newSkinPanel->GetNode(), Vec3(0), 0.3f));
    // Slightly later than the 0.3 shrink, so the panel is switched off only once it has vanished.
    StartRoutine(VexaLibrary::Deactivate(_newSkinPanel, 0.35f));
  }

  // The skin stage's parts come in from off screen.
  Node* getSkin = _getSkinButton ? &_getSkinButton->GetNode() : nullptr;
  Node* shine = _newSkinOpenedShine ? &_newSkinOpenedShine->GetNode() : nullptr;
  Node* logo = _newSkinOpenedLogo ? &_newSkinOpenedLogo->GetNode() : nullptr;
  // Shrunk to nothing before being switched on, so neither shows at full size before growing to
  // 1.3.
  if (logo) logo->SetLocalScale(Vec3(0));
  if (shine) shine->SetLocalScale(Vec3(0));
  SetPartActive(_getSkinButton, true);
  SetPartActive(_noThanksButton, true);
  SetPartActive(_finishSkinHeadPanel, true);
  if (logo) logo->GetGameObject().SetActive(true);
  SetPartActive(_newSkinOpenedShine, true);

  if (logo) StartRoutine(VexaLibrary::LocalScale(logo, Vec3(1.3f), 0.3f));
  if (shine) StartRoutine(VexaLibrary::LocalScale(shine, Vec3(1.3f), 0.3f));
  // ParkSlidingParts does not touch these three, so each gets its off-screen offset here.
  SlideInFrom(*this, _finishSkinHeadPanel, kHeadOffstage, kSkinPartSlide);
  SlideInFrom(*this, getSkin, kButtonOffstage, kSkinPartSlide);
  SlideInFrom(*this, _noThanksButton, kButtonOffstage, kSkinPartSlide);
}

TC_REGISTER_COMPONENT(WinPanel);

}  // namespace tc
