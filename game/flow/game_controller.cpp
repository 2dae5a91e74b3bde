#include "game/flow/game_controller.h"

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/log.h"
#include "engine/scene/scene_contents.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player.h"
#include "game/camera/camera_control.h"
#include "game/core/trace.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/game_ui.h"

namespace tc {

namespace {

constexpr float kLevelStartEventDelay = 2.0f;
constexpr float kResultScreenDelay = 1.0f;

// The publisher's level id: plain decimal.
std::string PublisherLevelText(std::int32_t level) { return std::to_string(level); }

// The analytics progression text: decimal padded with zeros to at least four digits.
std::string AnalyticsLevelText(std::int32_t level) {
  std::string digits = std::to_string(std::llabs(level));
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return level < 0 ? "-" + digits : digits;
}

ProgressionStatus StatusOf(LevelResult result) {
  return result == LevelResult::Win ? ProgressionStatus::Complete : ProgressionStatus::Fail;
}

}  // namespace

void GameController::Reflect(TypeBuilder<GameController>& t) {
  t.Field("_levelClippers", &GameController::_levelClippers)
      .Field("IsGame", &GameController::IsGame)
      .Field("EnemiesIsMoving", &GameController::EnemiesIsMoving)
      .Field("IsTutorial", &GameController::IsTutorial)
      .Field("_tutorialArrows", &GameController::_tutorialArrows)
      .Field("_currentTutorialArrow", &GameController::_currentTutorialArrow);
  t.Method("StartControl", &GameController::StartControl)
      .Method("FinishControl", &GameController::FinishControl)
      .Method("Finish", &GameController::Finish)
      .Method("GameOver", &GameController::GameOver)
      .Method("GoToNextTutorialState", &GameController::GoToNextTutorialState);
}

void GameController::Awake() { Instance.Register(*this); }

void GameController::Start() {
  // A hand-written level may lack the player or the HUD: said once here, by name, rather than
  // failing on the first touch.
  std::string missing = MissingCollaborators(static_cast<bool>(Player::Instance), static_cast<bool>(GameUI::Instance));
  _collaboratorsPresent = missing.empty();
  WarnOfScene(*this, missing);
  if (IsTutorial) SetTutorialArrowActive(_currentTutorialArrow, true);
  // Reported whether or not the player has touched the screen by then.
  Invoke(&GameController::SendLevelStartEventDelay, "SendLevelStartEventDelay", kLevelStartEventDelay);
}

void GameController::StartControl() {
  if (!_collaboratorsPresent) return;
  Player::Instance->StartMovePlayer();
  // A touch after the end must not start play again: a rival still running could then push the
  // player and open the lose screen over the win screen.
  if (IsGame || _decided) return;
  IsGame = true;
  if (EnemyController::Instance) EnemyController::Instance->StartGame();
  if (MonsterController::Instance) MonsterController::Instance->StartGame();
  for (const Ref<GameObject>& clipper : _levelClippers) {
    if (clipper) clipper->SetActive(false);
  }
}

void GameController::MoveControl(Vec3 delta) {
  if (!IsGame || !_collaboratorsPresent) return;
  Player::Instance->MovePlayer(delta);
}

void GameController::FinishControl() {
  if (!IsGame || !_collaboratorsPresent) return;
  Player::Instance->FinishMovePlayer();
}

void GameController::Finish() {
  if (!_collaboratorsPresent || _decided) return;
  EndLevel(LevelResult::Win);
  GameUI::Instance->ShowWinPanelDelay(kResultScreenDelay);
}

void GameController::GameOver() {
  if (!_collaboratorsPresent || _decided) return;
  EndLevel(LevelResult::Lose);
  if (CameraControl::Instance) CameraControl::Instance->SetCameraState(CameraStates::Lose);
  // A monster's kill loses its wave, whose own panel takes the lose screen's place.
  if (MonsterController::Instance && MonsterController::Instance->ShowWaveLoseInsteadOfLoseScreen(kResultScreenDelay)) {
    return;
  }
  GameUI::Instance->ShowGameOverPanelDelay(kResultScreenDelay);
}

void GameController::GoToNextTutorialState() {
  // Past the last pointer there is nothing left to hide or show.
  if (_currentTutorialArrow >= static_cast<std::int32_t>(_tutorialArrows.size())) return;
  SetTutorialArrowActive(_currentTutorialArrow, false);
  ++_currentTutorialArrow;
  SetTutorialArrowActive(_currentTutorialArrow, true);
}

std::string GameController::CheckScene(const SceneContents& scene) const {
  return MissingCollaborators(scene.Has<Player>(), scene.Has<GameUI>());
}

std::string GameController::MissingCollaborators(bool hasPlayer, bool hasGameUI) {
  if (hasPlayer && hasGameUI) return {};
  std::string missing = !hasPlayer && !hasGameUI ? "no Player and no GameUI" : !hasPlayer ? "no Player" : "no GameUI";
  return "the level has " + missing + ", so touches and the level's end do nothing";
}

void GameController::SendLevelStartEventDelay() {
  std::optional<std::int32_t> level = LevelToReport();
  if (!level) return;
  const Services& services = GetEngine().GetServices();
  services.publisher->LevelStarted(PublisherLevelText(*level), true, "", "");
  services.analytics->ProgressionEvent(ProgressionStatus::Start, AnalyticsLevelText(*level));
}

void GameController::SetEndReason(std::string reason, const GameObject* decidedBy) {
  if (!_endReason.empty() || _decided) return;
  _endReason = std::move(reason);
  _decidedBy = decidedBy;
}

void GameController::EndLevel(LevelResult result) {
  bool won = result == LevelResult::Win;
  if (_endReason.empty()) _endReason = won ? "took the crown" : "the player died";
  nlohmann::json end = {{"result", won ? "won" : "lost"}, {"how", _endReason}};
  // Where the level was lost, so that the balance report can show where players die.
  if (!won) {
    Vec3 at = Player::Instance->GetNode().Position();
    end["at"] = {at.x, at.y, at.z};
  }
  TraceEvent(*this, "end", std::move(end));
  _decided = true;
  SendLevelFinishEvents(result);
  IsGame = false;
  Player::Instance->FinishMovePlayer();
  HoldTheWorldStill();
}

void GameController::HoldTheWorldStill() {
  // Rivals and monsters stop where they stand; the targets they would pick next are refused by
  // LevelIsDecided.
  for (NavAgent* agent : GetEngine().FindAll<NavAgent>()) agent->SetEnabled(false);
}

void GameController::SendLevelFinishEvents(LevelResult result) {
  std::optional<std::int32_t> level = LevelToReport();
  if (!level) return;
  const Services& services = GetEngine().GetServices();
  services.publisher->LevelFinished(PublisherLevelText(*level), result, "", "", "");
  services.analytics->ProgressionEvent(StatusOf(result), AnalyticsLevelText(*level));
}

std::optional<std::int32_t> GameController::LevelToReport() {
  // Without the publisher SDK neither SDK hears of the level.
  if (!GetEngine().GetServices().publisher) return std::nullopt;
  if (GlobalGameManager::Instance) return GlobalGameManager::Instance->Level;
  if (!_reportedMissingManager) {
    GetEngine().Log().Warning("level started without the start-up scene's GlobalGameManager: level events not sent");
    _reportedMissingManager = true;
  }
  return std::nullopt;
}

void GameController::SetTutorialArrowActive(std::int32_t index, bool active) {
  if (index < 0 || index >= static_cast<std::int32_t>(_tutorialArrows.size())) return;
  if (const Ref<GameObject>& arrow = _tutorialArrows[static_cast<size_t>(index)]) arrow->SetActive(active);
}

bool LevelIsDecided() { return GameController::Instance && GameController::Instance->IsDecided(); }

TC_REGISTER_COMPONENT(GameController);

}  // namespace tc
