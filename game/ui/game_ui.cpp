#include "game/ui/game_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/actors/enemy_controller.h"
#include "game/flow/game_controller.h"  // calls up: the touch area steers through the level controller
#include "game/tween/vexa_library.h"
#include "game/ui/lose_panel.h"
#include "game/ui/screen_parts.h"
#include "game/ui/win_panel.h"

namespace tc {

namespace {

constexpr float kCurtainFade = 0.5f;
constexpr float kProgressSlide = 0.5f;
constexpr float kProgressEase = 0.3f;
// A finger closer than this (pixels) to where it went down leaves the knob where it was.
constexpr float kKnobDeadZone = 2;
// A squared displacement up to this sends no movement command.
constexpr float kMoveDeadZoneSquared = 2;
// The movement command counts the finger's travel in fifths of the screen's width.
constexpr float kScreenWidthShare = 0.2f;

}  // namespace

void GameUI::Reflect(TypeBuilder<GameUI>& t) {
  t.Field("_progressPanel", &GameUI::_progressPanel)
      .Field("_progressFiller", &GameUI::_progressFiller)
      .Field("_progressLabel", &GameUI::_progressLabel)
      .Field("_tutorialSwipe", &GameUI::_tutorialSwipe)
      .Field("_hint", &GameUI::_hint)
      .Field("_joystickPanel", &GameUI::_joystickPanel)
      .Field("_joystickCircle", &GameUI::_joystickCircle)
      .Field("_winPanel", &GameUI::_winPanel)
      .Field("_losePanel", &GameUI::_losePanel)
      .Field("_blackCurtain", &GameUI::_blackCurtain)
      .Field("_maxSwipeDistance", &GameUI::_maxSwipeDistance)
      .Field("_maxRadius", &GameUI::_maxRadius)
      .Field("_hideDistance", &GameUI::_hideDistance)
      .Field("_hideTimer", &GameUI::_hideTimer);
  t.Method("StartMovePlayer", &GameUI::StartMovePlayer)
      .Method("FinishMovePlayer", &GameUI::FinishMovePlayer)
      .Method("BlockMovePlayer", &GameUI::BlockMovePlayer)
      .Method("UnblockMovePlayer", &GameUI::UnblockMovePlayer)
      .Method("ShowBlackCurtain", &GameUI::ShowBlackCurtain)
      .Method("HideBlackCurtain", &GameUI::HideBlackCurtain)
      .Method("UpdateProgressFiller", &GameUI::UpdateProgressFiller)
      .Method("ShowWinPanelDelay", &GameUI::ShowWinPanelDelay)
      .Method("ShowGameOverPanelDelay", &GameUI::ShowGameOverPanelDelay);
}

void GameUI::Awake() {
  Instance.Register(*this);
  // The scene opens from black.
  if (!_blackCurtain) return;
  _blackCurtain->SetColor(Color(0, 0, 0, 1));
  _blackCurtain->GetGameObject().SetActive(true);
  StartRoutine(VexaLibrary::ImageAlphaToZeroDelay(_blackCurtain, _hideTimer, 0));
  StartRoutine(VexaLibrary::Deactivate(&_blackCurtain->GetGameObject(), _hideTimer));
}

void GameUI::Start() {
  if (_progressFiller) _progressFiller->SetFillAmount(0);
  if (!_progressPanel) return;
  // The bar counts rivals knocked out: a level without them has nothing to show there.
  if (!EnemyController::Instance) {
    _progressPanel->GetGameObject().SetActive(false);
    return;
  }
  _rivalsAtStart = static_cast<int>(EnemyController::Instance->Enemies.size());
  ShowRivalsOut();
  _progressPanelPos = _progressPanel->LocalPosition();
  _progressPanel->SetLocalPosition(_progressPanelPos + Vec3(0, _hideDistance, 0));
  StartRoutine(VexaLibrary::LocalSmoothMovementPoping(_progressPanel, _progressPanelPos, kProgressSlide));
}

void GameUI::StartMovePlayer() {
  if (_isMovementBlocked) return;
  if (GameController::Instance) GameController::Instance->StartControl();
  _startMousePos = PointerPosition();
  _startMoveControlPanelPos = _startMousePos;
  _isMovingPlayer = true;
  SetPartActive(_joystickPanel, true);
  SetPartActive(_tutorialSwipe, false);
}

void GameUI::FixedUpdate() {
  if (!_isMovingPlayer || _isMovementBlocked) return;
  Vec3 pointer = PointerPosition();
  _mousePosition = pointer;
  PlaceKnob(pointer - _startMoveControlPanelPos);

  Vec3 moved = _mousePosition - _startMousePos;
  if (glm::dot(moved, moved) > kMoveDeadZoneSquared && GameController::Instance) {
    float fifthOfWidth = static_cast<float>(GetEngine().GetScreen().width) * kScreenWidthShare;
    GameController::Instance->MoveControl(moved / fifthOfWidth);
  }

  WatchFirstRelease();
}

// The steps are skipped once steering has ended, so the first release is looked for every frame
// too: missed, a later lift and new touch in one frame would pass for it and end the new steering.
void GameUI::Update() { WatchFirstRelease(); }

void GameUI::WatchFirstRelease() {
  // Has the finger that was down when the scene opened been lifted? The touch area may not have
  // seen it go down, so the HUD ends that first steering itself.
  if (!_holdingFromStart || !GetEngine().GetInput().PointerReleasedThisFrame()) return;
  _holdingFromStart = false;
  if (_isMovingPlayer) FinishMovePlayer();
}

void GameUI::PlaceKnob(Vec3 fromTouchDown) {
  float dist = glm::length(fromTouchDown);
  _currentSwipeDistance = dist;
  _currentRadius = std::min(_maxRadius, dist * _maxRadius / _maxSwipeDistance);
  if (dist <= kKnobDeadZone) return;
  // The one-argument arctangent gives ±90° for a finger straight above or below (d.x = 0).
  _currentAngle = std::atan(fromTouchDown.y / fromTouchDown.x);
  float side = fromTouchDown.x >= 0 ? 1.0f : -1.0f;
  if (_joystickCircle) {
    _joystickCircle->SetLocalPosition(
        Vec3(side * std::cos(_currentAngle) * _currentRadius, side * std::sin(_currentAngle) * _currentRadius, 0));
  }
}

void GameUI::FinishMovePlayer() {
  // A lift reported by the touch area counts as the first release when it is one.
  if (GetEngine().GetInput().PointerReleasedThisFrame()) _holdingFromStart = false;
  if (_isMovementBlocked) return;
  _isMovingPlayer = false;
  if (GameController::Instance) GameController::Instance->FinishControl();
  if (_joystickCircle) _joystickCircle->SetLocalPosition(Vec3(0));
  SetPartActive(_joystickPanel, false);
}

void GameUI::BlockMovePlayer(float delay) {
  _isMovementBlocked = true;
  Invoke(&GameUI::UnblockMovePlayer, "UnblockMovePlayer", delay);
}

void GameUI::UnblockMovePlayer() { _isMovementBlocked = false; }

void GameUI::ShowBlackCurtain() {
  if (!_blackCurtain) return;
  FadeCurtainIn(*this, _blackCurtain, kCurtainFade);
  StartRoutine(VexaLibrary::Deactivate(&_blackCurtain->GetGameObject(), kCurtainFade));
}

void GameUI::HideBlackCurtain(float delay) {
  if (!_blackCurtain) return;
  StartRoutine(VexaLibrary::ImageAlphaToAlphaWithDelay(_blackCurtain, 1, 0, kCurtainFade, delay));
  StartRoutine(VexaLibrary::Deactivate(&_blackCurtain->GetGameObject(), delay + kCurtainFade));
}

void GameUI::UpdateProgressFiller(float f) {
  ShowRivalsOut();
  if (!_progressFiller) return;
  StartRoutine(VexaLibrary::SmoothFillerAmount(_progressFiller, _progressFiller->FillAmount(), f, kProgressEase));
}

void GameUI::ShowRivalsOut() {
  if (!_progressLabel || !EnemyController::Instance) return;
  // The director keeps only the rivals still in the race.
  int knockedOut = _rivalsAtStart - static_cast<int>(EnemyController::Instance->Enemies.size());
  _progressLabel->SetText("RIVALS KNOCKED OUT " + std::to_string(knockedOut) + "/" + std::to_string(_rivalsAtStart));
}

void GameUI::ShowWinPanelDelay(float delay) { Invoke(&GameUI::ShowWinPanel, "ShowWinPanel", delay); }

void GameUI::ShowGameOverPanelDelay(float delay) { Invoke(&GameUI::ShowGameOverPanel, "ShowGameOverPanel", delay); }

void GameUI::ShowWinPanel() {
  HidePlayParts();
  if (!_winPanel) return;
  _winPanel->GetGameObject().SetActive(true);
  _winPanel->UpdateWinPanel(kWinReward);
}

void GameUI::ShowGameOverPanel() {
  HidePlayParts();
  if (!_losePanel) return;
  _losePanel->GetGameObject().SetActive(true);
  _losePanel->UpdateLosePanel();
}

void GameUI::HidePlayParts() {
  SetPartActive(_hint, false);
  SetPartActive(_progressPanel, false);
}

Vec3 GameUI::PointerPosition() const {
  Vec2 pointer = GetEngine().GetInput().PointerPosition();
  return Vec3(pointer.x, pointer.y, 0);
}

TC_REGISTER_COMPONENT(GameUI);

}  // namespace tc
