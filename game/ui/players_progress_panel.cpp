#include "game/ui/players_progress_panel.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/core/engine.h"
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
      .Field("_nicknames", &PlayersProgressPanel::_nicknames)
      .Field("_laneWidth", &PlayersProgressPanel::_laneWidth);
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
  _rowSlots.resize(n);
  std::iota(_rowSlots.begin(), _rowSlots.end(), size_t{0});
  _rowColors.assign(n, {Color(1), Color(1)});
  for (size_t i = 0; i < n; ++i) {
    if (_progressPanels[i]) _basePanelsPoses[i] = _progressPanels[i]->LocalPosition();
    if (UiText* text = ProgressText(i)) text->SetText("0");
    if (UiText* text = NameText(i)) _rowColors[i].first = text->GetColor();
    if (UiText* text = ProgressText(i)) _rowColors[i].second = text->GetColor();
  }
}

void PlayersProgressPanel::SetName(const std::string& name, std::int32_t pos) {
  if (pos < 0) return;
  if (UiText* text = NameText(static_cast<size_t>(pos))) text->SetText(name);
}

void PlayersProgressPanel::HighlightRow(std::int32_t number, bool on) {
  if (number < 0 || static_cast<size_t>(number) >= _rowColors.size()) return;
  auto [nameColor, progressColor] = _rowColors[static_cast<size_t>(number)];
  if (UiText* text = NameText(static_cast<size_t>(number))) text->SetColor(on ? kHighlight : nameColor);
  if (UiText* text = ProgressText(static_cast<size_t>(number))) text->SetColor(on ? kHighlight : progressColor);
}

void PlayersProgressPanel::HidePinel(std::int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= _progressPanels.size()) return;
  if (const Ref<Node>& row = _progressPanels[static_cast<size_t>(number)]) row->GetGameObject().SetActive(false);
}

void PlayersProgressPanel::ShowPinel(std::int32_t number) {
  if (number < 0 || static_cast<size_t>(number) >= _progressPanels.size()) return;
  if (const Ref<Node>& row = _progressPanels[static_cast<size_t>(number)]) row->GetGameObject().SetActive(true);
}

void PlayersProgressPanel::UpdateInfo(const std::vector<std::int32_t>& score) {
  size_t n = _currentScores.size();
  for (size_t i = 0; i < score.size() && i < n; ++i) {
    if (UiText* text = ProgressText(i)) text->SetText(std::to_string(score[i]));
    _currentScores[i] = static_cast<float>(score[i]);
  }
  // A bubble sort, highest first: equal scores keep their row order.
  std::vector<size_t>& order = _order;
  order.resize(n);
  std::iota(order.begin(), order.end(), size_t{0});
  for (size_t pass = 0; pass < n; ++pass) {
    for (size_t j = 0; j + 1 < n; ++j) {
      if (_currentScores[j] >= _currentScores[j + 1]) continue;
      std::swap(_currentScores[j], _currentScores[j + 1]);
      std::swap(order[j], order[j + 1]);
    }
  }
  // Rows still passing each other finish first; the next numbers re-rank them.
  if (GetEngine().GetTime().time < _movesEndAt) return;
  MoveRowsToSlots(order);
}

namespace {

// Do two rows going from slots a to b and c to d pass each other on the way?
bool Cross(size_t fromA, size_t toA, size_t fromB, size_t toB) {
  auto sign = [](size_t x, size_t y) { return x < y ? -1 : x > y ? 1 : 0; };
  return sign(fromA, fromB) * sign(toA, toB) < 0;
}

}  // namespace

void PlayersProgressPanel::MoveRowsToSlots(const std::vector<size_t>& order) {
  size_t n = order.size();
  std::vector<size_t>& target = _targetSlots;
  target.resize(n);
  for (size_t k = 0; k < n; ++k) target[order[k]] = k;
  // Lane 0 is the column; rows that stay put hold it, and each moving row takes the first lane
  // where it passes no row already there.
  std::vector<size_t>& laneOf = _laneOf;
  laneOf.assign(n, 0);
  std::vector<size_t>& rows = _rowsPlaced;
  rows.resize(n);
  std::iota(rows.begin(), rows.end(), size_t{0});
  std::stable_partition(rows.begin(), rows.end(), [&](size_t row) { return _rowSlots[row] == target[row]; });
  size_t laneCount = 1;
  for (size_t placed = 0; placed < n; ++placed) {
    size_t row = rows[placed];
    auto passesSomeone = [&](size_t lane) {
      return std::any_of(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(placed), [&](size_t other) {
        return laneOf[other] == lane && Cross(_rowSlots[row], target[row], _rowSlots[other], target[other]);
      });
    };
    size_t lane = 0;
    while (lane < laneCount && passesSomeone(lane)) ++lane;
    laneCount = std::max(laneCount, lane + 1);
    laneOf[row] = lane;
  }
  for (size_t row = 0; row < n; ++row) {
    if (const Ref<Node>& node = _progressPanels[row]) {
      Vec3 from = _basePanelsPoses[_rowSlots[row]];
      StartRoutine(
          PassInLane(node, from, _basePanelsPoses[target[row]], -_laneWidth * static_cast<float>(laneOf[row])));
    }
    _rowSlots[row] = target[row];
  }
  _movesEndAt = GetEngine().GetTime().time + kRankTime;
}

// Out to the lane, along it to the new slot's height, back into the column: a third of the
// time each, the same for every row, so rows in one lane keep their order and distance.
Routine PlayersProgressPanel::PassInLane(Ref<Node> row, Vec3 from, Vec3 to, float laneOffset) {
  float t = 0;
  for (;;) {
    t = std::min(1.0f, t + GetEngine().GetTime().deltaTime / kRankTime);
    if (!row) co_return;
    float out = std::clamp(3 * t, 0.0f, 1.0f) - std::clamp(3 * t - 2, 0.0f, 1.0f);
    float along = std::clamp(3 * t - 1, 0.0f, 1.0f);
    Vec3 position = from + (to - from) * along;
    position.x += laneOffset * out;
    row->SetLocalPosition(position);
    if (t >= 1) co_return;
    co_await NextFrame{};
  }
}

void PlayersProgressPanel::HideProgressPanel() { MoveBoardBy(Vec3(kOffstage, 0, 0)); }

void PlayersProgressPanel::MoveBoardBy(Vec3 offset) {
  // The latest move wins: a board called back mid-slide turns round at once.
  _boardMove.Stop();
  _boardMove = StartRoutine(VexaLibrary::LocalLinearMovement(&GetNode(), _defaultPos + offset, kSlideTime));
}

UiText* PlayersProgressPanel::NameText(size_t row) const {
  return row < _playersNames.size() ? _playersNames[row].Get() : nullptr;
}

UiText* PlayersProgressPanel::ProgressText(size_t row) const {
  return row < _playersProgresses.size() ? _playersProgresses[row].Get() : nullptr;
}

TC_REGISTER_COMPONENT(PlayersProgressPanel);

}  // namespace tc
