// WinPanel: the screen after the crown is taken — the reward, the skin next in line with its
// progress over four wins, the skin stage, and continuing to the next level behind the curtain.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class AsyncSceneLoad;
class UiImage;
class UiText;

class WinPanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<WinPanel>& t);

  // Shows the screen with `money` as the reward; the HUD calls it with 50.
  void UpdateWinPanel(int money);
  // Continue: pays `k` times the reward, advances the level and loads the next one. Only the
  // first tap of a screen counts.
  void WinButtonClick(int k);
  void FinishX5ButtonClick();
  void NoThanksButton();
  // Takes the skin on offer, then continues.
  void FinishOpenSkinButtonClick();
  // Loads the running scene again at once, storing nothing.
  void RestartButtonClick();
  // The delayed call that lets the next scene switch in.
  void LoadScene();
  // Swaps the reward for the offer of the skin next in line.
  void GoToOpenSkinStage();

  int CurrentOpenedSkinNumber() const { return _currentOpenedSkinNumber; }
  int SkinProgress() const { return current; }

  // Wins needed to fill the skin progress once.
  static constexpr int kSkinProgressTotal = 4;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void GetSkin();
  // Remembers where the sliding parts rest and moves them off screen, the background clear.
  void ParkSlidingParts();
  void FindSkinNextInLine();
  void AdvanceSkinProgress(bool skinToOpen);
  void ShowSkinProgress(int previous);
  void SetSkinPictures();

  // Scene references.
  Ref<UiImage> _blackCurtain;
  Ref<UiImage> _finishBackground;
  Ref<UiText> _rewardMoneyText;
  Ref<Node> _finishHeadPanel;
  Ref<Node> _finishSkinHeadPanel;
  Ref<Node> _finishButton;
  Ref<Node> _x5Button;
  Ref<Node> _finishRewardPanel;
  Ref<GameObject> _newSkinPanel;
  Ref<UiImage> _newSkinOpenedLogo;
  Ref<GameObject> _newSkinOpenedShine;
  Ref<GameObject> _getSkinButton;
  Ref<GameObject> _youClaimedTextObject;
  Ref<Node> _noThanksButton;
  // The skin progress display.
  Ref<UiImage> _newSkinFiller;
  Ref<UiText> _newSkinCounter;
  Ref<UiText> _newSkinCounterShadow;
  Ref<UiImage> _newSkinFillerLogo;
  // The picture of each skin, by skin index.
  std::vector<std::string> _newSkins;
  Ref<UiText> _x5ButtonRewardText;
  Ref<UiText> _x5ButtonRewardShadowText;

  // Running state.
  std::shared_ptr<AsyncSceneLoad> asyncOperation;
  Vec3 _finishHeadPanelPos{0};
  Vec3 _finishButtonPos{0};
  Vec3 _x5ButtonPos{0};
  Vec3 _finishRewardPanelPos{0};
  int _currentOpenedSkinNumber = -1;
  int _money = 0;
  // Wins towards the skin on offer, kept in the store across levels.
  int current = 0;
  int total = kSkinProgressTotal;
  bool _skinWasClaimed = false;
  bool _shown = false;
  bool _skinStageOpened = false;
  // Set by the first tap that leaves the screen; later taps find it and do nothing.
  bool _isLeaving = false;
};

}  // namespace tc
