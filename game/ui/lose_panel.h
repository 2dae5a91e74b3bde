// LosePanel: the screen after the player's character dies — a try-again caption over a dimmed
// background while the same level reloads behind the curtain.
#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class AsyncSceneLoad;
class UiImage;

class LosePanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LosePanel>& t);

  // Shows the screen and restarts the level at once; the HUD calls it.
  void UpdateLosePanel();
  // Reloads the running scene behind the curtain; `auto` is ignored. Also the retry button's
  // handler: only the first restart of a screen takes effect.
  void LoseButtonClick(bool automatic);
  void ReviveButtonClick();
  // Advances the level and loads the next one, unless a restart is already under way.
  void SkipButtonClick();
  // The delayed call that lets the loaded scene switch in.
  void LoadScene();

 protected:
  void Awake() override;

 private:
  Ref<UiImage> _loseBackground;
  Ref<UiImage> _blackCurtain;
  Ref<Node> _tryAgainText;
  Ref<Node> _revivePanel;
  Ref<Node> _reviveButton;
  Ref<Node> _retryButton;
  Ref<Node> _skipButton;

  std::shared_ptr<AsyncSceneLoad> asyncOperation;
  Vec3 _tryAgainTextPos{0};
  Vec3 _reviveButtonPos{0};
  Vec3 _retryButtonPos{0};
  Vec3 _skipButtonPos{0};
  Vec3 _revivePanelScale{1};
  bool _reviveWasUsed = false;
  bool _startToReviveTimer = false;
  // Set by the first restart or skip; a second tap finds it and loads nothing more.
  bool _isLeaving = false;
};

}  // namespace tc
