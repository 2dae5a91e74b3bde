// PlayersProgressPanel: a small leaderboard overlay — one row per competitor with a name and a
// progress number; new numbers slide the rows into ranking order, highest first. A row that
// overtakes others passes them in a lane of its own beside the column, so rows never overlap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class UiText;

class PlayersProgressPanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PlayersProgressPanel>& t);

  static inline RegisteredInstance<PlayersProgressPanel> Instance;

  void SetName(const std::string& name, std::int32_t pos);
  // Writes row `number` in the highlight colour, so the player finds its own row at a glance, or
  // back in its own colours.
  void HighlightRow(std::int32_t number, bool on = true);
  // Where the scene placed the board.
  Vec3 RestPosition() const { return _defaultPos; }
  // Switches row `number` off; it keeps its place in the ranking.
  void HidePinel(std::int32_t number);
  // Switches row `number` back on.
  void ShowPinel(std::int32_t number);
  // One score per row: each row shows its own, and the rows slide into ranking order.
  void UpdateInfo(const std::vector<std::int32_t>& score);
  // Slides the board out to the right.
  void HideProgressPanel();
  // Slides the board to rest `offset` away from where the scene placed it (zero: back there).
  void MoveBoardBy(Vec3 offset);

  size_t RowCount() const { return _progressPanels.size(); }
  const std::vector<std::string>& Nicknames() const { return _nicknames; }
  // Where slot `k` of the ranking sits (slot 0 is the top).
  Vec3 SlotPosition(size_t k) const { return k < _basePanelsPoses.size() ? _basePanelsPoses[k] : Vec3(0); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Sends each row to its new slot; rows that would cross pass each other in separate lanes.
  void MoveRowsToSlots(const std::vector<size_t>& order);
  Routine PassInLane(Ref<Node> row, Vec3 from, Vec3 to, float laneOffset);
  UiText* NameText(size_t row) const;
  UiText* ProgressText(size_t row) const;

  std::vector<Ref<Node>> _progressPanels;
  std::vector<Ref<UiText>> _playersNames;
  std::vector<Ref<UiText>> _playersProgresses;
  // Names the level may give its competitors.
  std::vector<std::string> _nicknames;

  Vec3 _defaultPos{0};
  std::vector<Vec3> _basePanelsPoses;
  std::vector<float> _currentScores;
  // The rows' own text colours, name and number, for a row no longer highlighted.
  std::vector<std::pair<Color, Color>> _rowColors;
  // The slot each row stands in or is moving to.
  std::vector<size_t> _rowSlots;
  // Game time at which the rows' last moves end; a new ranking waits for them.
  double _movesEndAt = 0;
  // Kept between rankings, which come several times a second.
  std::vector<size_t> _order;
  std::vector<size_t> _targetSlots;
  std::vector<size_t> _laneOf;
  std::vector<size_t> _rowsPlaced;
  // How far apart the passing lanes are, beside the column: at least a row's width.
  float _laneWidth = 350;
  RoutineHandle _boardMove;
};

}  // namespace tc
