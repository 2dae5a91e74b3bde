// GameUI: the level's screen overlay — the relative touch joystick that steers the player, the
// progress bar, the black curtain for fades, and the delayed opening of the result screens.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class UiImage;
class UiText;
class WinPanel;
class LosePanel;

class GameUI : public Behaviour {
 public:
  static void Reflect(TypeBuilder<GameUI>& t);

  static inline RegisteredInstance<GameUI> Instance;

  // The touch area's finger-down binding: begins steering from where the finger went down.
  void StartMovePlayer();
  // The touch area's finger-lift binding, the first release, a push and death: ends steering.
  void FinishMovePlayer();
  // Suspends touch handling for `delay` seconds; a steering under way resumes afterwards.
  void BlockMovePlayer(float delay);
  void UnblockMovePlayer();
  // Fades the curtain in over 0.5 s, then switches it off.
  void ShowBlackCurtain();
  // Fades the curtain out over 0.5 s after `delay`.
  void HideBlackCurtain(float delay);
  // Eases the progress bar to `f` over 0.3 s, and counts the rivals out on its label.
  void UpdateProgressFiller(float f);
  // Opens the win screen `delay` seconds from now, with the level's reward.
  void ShowWinPanelDelay(float delay);
  // Opens the lose screen `delay` seconds from now.
  void ShowGameOverPanelDelay(float delay);

  bool IsMovingPlayer() const { return _isMovingPlayer; }
  float CurrentRadius() const { return _currentRadius; }

  // Every won level offers this much.
  static constexpr int kWinReward = 50;

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  // Ends the steering of the finger held since the scene opened, once, at its first release.
  void WatchFirstRelease();
  void ShowWinPanel();
  void ShowGameOverPanel();
  // What only means something during play leaves the screen to the result panel.
  void HidePlayParts();
  Vec3 PointerPosition() const;
  void PlaceKnob(Vec3 fromTouchDown);
  void ShowRivalsOut();

  Ref<Node> _progressPanel;
  Ref<UiImage> _progressFiller;
  // Says what the bar counts and how far it is, so a newcomer never reads it as news.
  Ref<UiText> _progressLabel;
  int _rivalsAtStart = 0;
  Ref<GameObject> _tutorialSwipe;
  // The level's line of advice, when it has one.
  Ref<GameObject> _hint;
  Ref<GameObject> _joystickPanel;
  Ref<Node> _joystickCircle;
  Ref<WinPanel> _winPanel;
  Ref<LosePanel> _losePanel;
  Ref<UiImage> _blackCurtain;

  Vec3 _progressPanelPos{0};
  Vec3 _startMoveControlPanelPos{0};
  Vec3 _mousePosition{0};
  Vec3 _startMousePos{0};
  // Finger travel in pixels that takes the knob to its rim.
  float _maxSwipeDistance = 450;
  float _currentSwipeDistance = 0;
  // The knob's largest distance from the joystick's centre, in the joystick's local units.
  float _maxRadius = 83;
  float _currentRadius = 0;
  float _currentAngle = 0;
  float _hideDistance = 2000;
  float _hideTimer = 0.5f;
  bool _isMovingPlayer = false;
  bool _holdingFromStart = true;
  bool _isMovementBlocked = false;
};

}  // namespace tc
