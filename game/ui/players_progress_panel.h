// PlayersProgressPanel: a small leaderboard overlay — one row per competitor with a name and a
// progress number; new numbers slide the rows into ranking order, highest first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/flow/registered_instance.h"

namespace tc {

class UiText;

class PlayersProgressPanel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PlayersProgressPanel>& t);

  static inline RegisteredInstance<PlayersProgressPanel> Instance;

  void SetName(const std::string& name, std::int32_t pos);
  // Writes row `number` in the highlight colour, so the player finds its own row at a glance.
  void HighlightRow(std::int32_t number);
  // Switches row `number` off; it keeps its place in the ranking.
  void HidePinel(std::int32_t number);
  // One score per row: each row shows its own, and the rows slide into ranking order.
  void UpdateInfo(const std::vector<std::int32_t>& score);
  // Slides the board out to the right.
  void HideProgressPanel();

  size_t RowCount() const { return _progressPanels.size(); }
  const std::vector<std::string>& Nicknames() const { return _nicknames; }
  // Where slot `k` of the ranking sits (slot 0 is the top).
  Vec3 SlotPosition(size_t k) const { return k < _basePanelsPoses.size() ? _basePanelsPoses[k] : Vec3(0); }

 protected:
  void Awake() override;
  void Start() override;

 private:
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
};

}  // namespace tc
