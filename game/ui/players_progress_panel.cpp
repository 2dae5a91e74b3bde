#include "game/ui/players_progress_panel.h"

#include <numeric>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

// How far right the board waits off screen.
constexpr float kOffstage = 1000;
constexpr float kSlideTime = 0.5f;
constexpr float kRankTime = 0.3f;
// The player's hat colour.
constexpr Color kHighlight{1, 0.85f, 0.2f, 1};

}  // namespace

void PlayersProgressPanel::Reflect(TypeBuilder<PlayersProgressPanel>& t) {
  t.Field("_progressPanels", &PlayersProgressPanel::_progressPanels)
      .Field("_playersNames", &PlayersProgressPanel::_playersNames)
      .Field("_playersProgresses", &PlayersProgressPanel::_playersProgresses)
      .Field("_nicknames", &PlayersProgressPanel::_nicknames);
  t.Method("HideProgressPanel", &PlayersProgressPanel::HideProgressPanel);
}

void PlayersProgressPanel::Awake() { Instance.Register(*this); }

void PlayersProgressPanel::Start() {
  Node& board = GetNode();
  _defaultPos = board.LocalPosition();
  board.SetLocalPosition(_defaultPos + Vec3(kOffstage, 0, 0));
  StartRoutine(VexaLibrary::LocalLinearMovement(&board, _defaultPos, kSlideTime));
  size_t n = _progressPanels.size();
  _basePanelsPoses.assign(n, Vec3(0));
  _currentScores.assign(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (_progressPanels[i]) _basePanelsPoses[i] = _progressPanels[i]->LocalPosition();
    if (UiText* text = ProgressText(i)) text->SetText("0");
  }
}

void PlayersProgressPanel::SetName(const std::string& name, std::int32_t pos) {
  if (pos < 0) return;
  if (UiText* text = NameText(static_cast<size_t>(pos))) text->SetText(name);
}

void PlayersProgressPanel::HighlightRow(std::int32_t number) {
  if (number < 0) return;
  if (UiText* text = NameText(static_cast<size_t>(number))) text->SetColor(kHighlight);
  if (UiText* text = ProgressText(static_cast<size_t>(number))) text->SetColor(kHighlight);
}

void PlayersProgressPanel::HidePinel(std::int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= _progressPanels.size()) return;
  if (const Ref<Node>& row = _progressPanels[static_cast<size_t>(number)]) row->GetGameObject().SetActive(false);
}

void PlayersProgressPanel::UpdateInfo(const std::vector<std::int32_t>& score) {
  size_t n = _currentScores.size();
  for (size_t i = 0; i < score.size() && i < n; ++i) {
    if (UiText* text = ProgressText(i)) text->SetText(std::to_string(score[i]));
    _currentScores[i] = static_cast<float>(score[i]);
  }
  // A bubble sort, highest first: equal scores keep their row order.
  std::vector<size_t> order(n);
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t pass = 0; pass < n; ++pass) {
    for (size_t j = 0; j + 1 < n; ++j) {
      if (_currentScores[j] >= _currentScores[j + 1]) continue;
      std::swap(_currentScores[j], _currentScores[j + 1]);
      std::swap(order[j], order[j + 1]);
    }
  }
  for (size_t k = 0; k < n; ++k) {
    if (const Ref<Node>& row = _progressPanels[order[k]]) {
      StartRoutine(VexaLibrary::LocalLinearMovement(row, _basePanelsPoses[k], kRankTime));
    }
  }
}

void PlayersProgressPanel::HideProgressPanel() {
  StartRoutine(VexaLibrary::LocalLinearMovement(&GetNode(), _defaultPos + Vec3(kOffstage, 0, 0), kSlideTime));
}

UiText* PlayersProgressPanel::NameText(size_t row) const {
  return row < _playersNames.size() ? _playersNames[row].Get() : nullptr;
}

UiText* PlayersProgressPanel::ProgressText(size_t row) const {
  return row < _playersProgresses.size() ? _playersProgresses[row].Get() : nullptr;
}

TC_REGISTER_COMPONENT(PlayersProgressPanel);

}  // namespace tc
