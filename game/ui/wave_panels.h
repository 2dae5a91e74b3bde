// WaveWinPanel and WaveLosePanel: the overlays that close a wave of room monsters without leaving
// the level — a chest to take when the wave is beaten, a revive that restarts the level when it
// beat the player. Each slides its parts in over a darkened background that catches every touch
// while it is up, and out again when its button is pressed.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class AsyncSceneLoad;
class UiImage;
class UiText;

class WaveWinPanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<WaveWinPanel>& t);

  static inline RegisteredInstance<WaveWinPanel> Instance;

  // The money the get-reward button pays, shown on the reward sign.
  void SetReward(std::int32_t money);
  void ShowWinPanel();
  // The get-reward button: pays the chest into the player's money, stored at once (only the first
  // tap of a showing), and hides the panel.
  void GetButtonClick();

  bool IsShown() const { return _isShown; }
  std::int32_t Reward() const { return _reward; }

 protected:
  void Awake() override;

 private:
  void HideWinPanel();
  void PayReward();

  Ref<UiImage> _blackBackground;
  Ref<Node> _chestGlow;
  Ref<Node> _chest;
  Ref<UiText> _waveCompleteText;
  Ref<Node> _rewardSignText;
  Ref<Node> _getRewardButton;

  Vec3 _chestGlowPos{0};
  Vec3 _chestPos{0};
  Vec3 _waveCompleteTextPos{0};
  Vec3 _rewardSignTextPos{0};
  Vec3 _getRewardButtonPos{0};
  std::int32_t _reward = 0;
  bool _isShown = false;
  bool _rewardPaid = false;
};

class WaveLosePanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<WaveLosePanel>& t);

  static inline RegisteredInstance<WaveLosePanel> Instance;

  void ShowLosePanel();
  // The revive button: hides the panel and restarts the level behind the curtain; only the first
  // tap counts.
  void ReviveButtonClick();
  // The delayed call that lets the reloaded level switch in.
  void LoadScene();

  bool IsShown() const { return _isShown; }

 protected:
  void Awake() override;

 private:
  void HideLosePanel();

  Ref<UiImage> _blackBackground;
  Ref<UiText> _waveLoseText;
  Ref<Node> _reviveButton;
  // The HUD's curtain, kept up until the level switches.
  Ref<UiImage> _blackCurtain;

  std::shared_ptr<AsyncSceneLoad> asyncOperation;
  Vec3 _waveLoseTextPos{0};
  Vec3 _reviveButtonPos{0};
  bool _isShown = false;
  bool _isLeaving = false;
};

}  // namespace tc
