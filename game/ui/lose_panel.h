// LosePanel: the screen after the level is lost — a try-again caption and what went wrong, in
// words and an icon, over a dimmed background; the same level reloads behind the curtain once the
// screen has been up long enough to read, or sooner on RETRY. After three losses in a row on one
// level it also offers SKIP.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class AsyncSceneLoad;
class UiImage;
class UiText;

class LosePanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<LosePanel>& t);

  // Shows the screen and the cause; the level restarts on its own once the screen has been
  // readable for `_readableTime`. The HUD calls it.
  void UpdateLosePanel();
  // Reloads the running scene behind the curtain; `auto` is ignored. Also the retry button's
  // handler: only the first restart of a screen takes effect.
  void LoseButtonClick(bool automatic);
  void ReviveButtonClick();
  // Advances the level and loads the next one, unless a restart is already under way.
  void SkipButtonClick();
  // The delayed call that lets the loaded scene switch in.
  void LoadScene();

  // Losses in a row on the level being played, this one included once the screen is shown.
  std::int32_t LossesInARow() const { return _lossesInARow; }
  // From this many losses in a row on one level, SKIP is offered.
  static constexpr std::int32_t kLossesBeforeSkip = 3;

 protected:
  void Awake() override;

 private:
  void ShowCause();
  // Counts this loss in the store against the level being played; none without the manager.
  void CountLoss();
  void RestartOnItsOwn();

  Ref<UiImage> _loseBackground;
  Ref<UiImage> _blackCurtain;
  Ref<Node> _tryAgainText;
  Ref<Node> _revivePanel;
  Ref<Node> _reviveButton;
  Ref<Node> _retryButton;
  Ref<Node> _skipButton;
  // The cause: its panel, its icon and its line.
  Ref<Node> _cause;
  Ref<UiText> _causeIcon;
  Ref<UiText> _causeText;
  // Seconds the screen stays readable before the level restarts on its own.
  float _readableTime = 2;

  std::shared_ptr<AsyncSceneLoad> asyncOperation;
  Vec3 _tryAgainTextPos{0};
  Vec3 _reviveButtonPos{0};
  Vec3 _retryButtonPos{0};
  Vec3 _skipButtonPos{0};
  Vec3 _causePos{0};
  std::int32_t _lossesInARow = 0;
  Vec3 _revivePanelScale{1};
  bool _reviveWasUsed = false;
  bool _startToReviveTimer = false;
  // Set by the first restart or skip; a second tap finds it and loads nothing more.
  bool _isLeaving = false;
};

}  // namespace tc
