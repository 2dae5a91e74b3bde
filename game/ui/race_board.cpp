#include "game/ui/race_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/log.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/ui/players_progress_panel.h"
#include "game/world/finish_stand.h"

namespace tc {

namespace {

constexpr std::int32_t kRooms = 4;
constexpr const char* kPlayerName = "You";
// Below every real figure, so a rival that is out sinks under the rows still racing instead of
// leaving a gap among them.
constexpr std::int32_t kOutOfTheRace = -1;

}  // namespace

// The course.

RaceCourse::RaceCourse(std::vector<Vec3> exits, Vec3 crown, Engine& engine)
    : _engine(engine), _marks(std::move(exits)) {
  _marks.push_back(crown);
  _restAfter.assign(_marks.size(), 0);
  for (size_t i = _marks.size() - 1; i-- > 0;) _restAfter[i] = PathLength(_marks[i], _marks[i + 1]) + _restAfter[i + 1];
}

float RaceCourse::Remaining(Vec3 position, std::int32_t room) const {
  // Past the last door every room leads to the crown.
  size_t mark = static_cast<size_t>(std::clamp<std::int32_t>(room, 1, static_cast<std::int32_t>(_marks.size())) - 1);
  return PathLength(position, _marks[mark]) + _restAfter[mark];
}

std::int32_t RaceCourse::Percent(float total, float remaining) {
  if (total <= 0) return 0;
  float covered = 1 - remaining / total;
  return static_cast<std::int32_t>(std::lround(std::clamp(covered, 0.0f, 1.0f) * 100));
}

float RaceCourse::PathLength(Vec3 from, Vec3 to) const {
  std::vector<Vec3> corners;
  _engine.Module<NavWorld>().FindPath(from, to, corners);
  if (corners.empty()) return glm::distance(from, to);
  // A closed door cuts the path short: the rest is taken as the crow flies.
  float length = glm::distance(from, corners.front()) + glm::distance(corners.back(), to);
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

// The board.

void RaceBoard::Reflect(TypeBuilder<RaceBoard>& t) {
  t.Field("_board", &RaceBoard::_board).Field("_updatePeriod", &RaceBoard::_updatePeriod);
}

void RaceBoard::Start() {
  if (!_board) {
    GetEngine().Log().Warning("RaceBoard " + GetGameObject().Name() + " has no board to show the race on");
    return;
  }
  EnemyController* director = EnemyController::Instance.Get();
  FinishStand* stand = GetEngine().FindFirst<FinishStand>();
  if (!director || director->Enemies.empty() || !stand || !Player::Instance) {
    _board->GetGameObject().SetActive(false);
    return;
  }
  std::vector<Vec3> exits;
  for (std::int32_t room = 1; room <= kRooms; ++room) {
    const std::vector<Ref<Node>>& doors = director->RoomDoors(room);
    if (doors.empty() || !doors.front()) break;
    exits.push_back(doors.front()->Position());
  }
  _course = std::make_unique<RaceCourse>(std::move(exits), stand->GetNode().Position(), GetEngine());
  _competitors.push_back({.rival = nullptr, .isPlayer = true});
  for (const Ref<Enemy>& rival : director->Enemies) _competitors.push_back({.rival = rival});
  for (Competitor& competitor : _competitors) {
    if (Node* node = CompetitorNode(competitor)) competitor.total = _course->Remaining(node->Position(), 1);
  }
  _scores.assign(std::max(_board->RowCount(), _competitors.size()), 0);
  NameRows();
  Invoke(&RaceBoard::Tick, "Tick", _updatePeriod);
}

void RaceBoard::NameRows() {
  // Nicknames in a fresh order each level, from the level's own random.
  std::vector<std::string> nicknames = _board->Nicknames();
  Random& random = GetEngine().GetRandom();
  for (size_t i = nicknames.size(); i > 1; --i) {
    size_t j = static_cast<size_t>(random.Range(0, static_cast<std::int32_t>(i)));
    std::swap(nicknames[i - 1], nicknames[j]);
  }
  _board->SetName(kPlayerName, 0);
  _board->HighlightRow(0);
  for (size_t i = 1; i < _competitors.size(); ++i) {
    std::string name = i - 1 < nicknames.size() ? nicknames[i - 1] : "Rival" + std::to_string(i);
    _board->SetName(name, static_cast<std::int32_t>(i));
    // The lose screen names a rival as the board does.
    if (Enemy* rival = _competitors[i].rival.Get()) rival->Nickname = name;
  }
  // Rows nobody races in stay dark.
  for (size_t row = _competitors.size(); row < _board->RowCount(); ++row)
    _board->HidePinel(static_cast<std::int32_t>(row));
}

void RaceBoard::Tick() {
  if (!_board || _hidden) return;
  if (!GameController::Instance || GameController::Instance->IsDecided()) {
    _hidden = true;
    _board->HideProgressPanel();
    return;
  }
  Measure();
  _board->UpdateInfo(_scores);
  Invoke(&RaceBoard::Tick, "Tick", _updatePeriod);
}

void RaceBoard::Measure() {
  for (size_t i = 0; i < _competitors.size(); ++i) {
    Competitor& competitor = _competitors[i];
    if (competitor.out) continue;
    if (!competitor.isPlayer && (!competitor.rival || !competitor.rival->IsAlive)) {
      competitor.out = true;
      _scores[i] = kOutOfTheRace;
      _board->HidePinel(static_cast<std::int32_t>(i));
      continue;
    }
    Node* node = CompetitorNode(competitor);
    if (!node) continue;
    _scores[i] = RaceCourse::Percent(competitor.total, _course->Remaining(node->Position(), RoomOf(competitor)));
  }
}

Node* RaceBoard::CompetitorNode(const Competitor& competitor) const {
  if (!competitor.isPlayer) return competitor.rival ? &competitor.rival->GetNode() : nullptr;
  Player* player = Player::Instance.Get();
  return player ? &player->GetNode() : nullptr;
}

std::int32_t RaceBoard::RoomOf(const Competitor& competitor) const {
  if (!competitor.isPlayer) return competitor.rival ? competitor.rival->CurrentRoomNumber : 1;
  return Player::Instance ? Player::Instance->RoomNumber : 1;
}

TC_REGISTER_COMPONENT(RaceBoard);

}  // namespace tc
