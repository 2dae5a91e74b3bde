#include "game/ui/race_board.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/log.h"
#include "game/actors/enemy.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"  // calls up: the board hides once the level is decided
#include "game/ui/players_progress_panel.h"
#include "game/world/finish_stand.h"
#include "game/world/key_door.h"

namespace tc {

namespace {

constexpr std::int32_t kRooms = 4;
constexpr const char* kPlayerName = "You";
// Metres left or right of the player a goal must lie before the board changes sides.
constexpr float kSideDeadBand = 1;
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
  // Kept between calls: every runner's path is measured at each board update.
  thread_local std::vector<Vec3> corners;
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

std::string RaceBoard::BoardProblem() const { return _board ? std::string() : "has no board to show the race on"; }

void RaceBoard::Start() {
  if (!_board) return WarnOfScene(*this, BoardProblem());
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
  _competitors.push_back({.rival = nullptr, .isPlayer = true, .name = kPlayerName});
  for (const Ref<Enemy>& rival : director->Enemies) _competitors.push_back({.rival = rival});
  // Each one's way is measured from its own start, in whichever room that is.
  for (Competitor& competitor : _competitors) {
    if (Node* node = CompetitorNode(competitor))
      competitor.total = _course->Remaining(node->Position(), RoomOf(competitor));
  }
  _scores.assign(_competitors.size(), 0);
  _rowCompetitor.assign(_board->RowCount(), -1);
  NameCompetitors();
  AssignRows();
  WriteRows();
  Invoke(&RaceBoard::Tick, "Tick", _updatePeriod);
}

void RaceBoard::NameCompetitors() {
  // Nicknames in a fresh order each level, from the level's own random.
  std::vector<std::string> nicknames = _board->Nicknames();
  Random& random = GetEngine().GetRandom();
  for (size_t i = nicknames.size(); i > 1; --i) {
    size_t j = static_cast<size_t>(random.Range(0, static_cast<std::int32_t>(i)));
    std::swap(nicknames[i - 1], nicknames[j]);
  }
  for (size_t i = 1; i < _competitors.size(); ++i) {
    std::string name = i - 1 < nicknames.size() ? nicknames[i - 1] : "Rival" + std::to_string(i);
    _competitors[i].name = name;
    // The lose screen names a rival as the board does.
    if (Enemy* rival = _competitors[i].rival.Get()) rival->Nickname = name;
  }
}

void RaceBoard::Tick() {
  if (!_board || _hidden) return;
  if (!GameController::Instance || GameController::Instance->IsDecided()) {
    _hidden = true;
    _board->HideProgressPanel();
    return;
  }
  Measure();
  AssignRows();
  WriteRows();
  KeepClearOfTheGoal();
  Invoke(&RaceBoard::Tick, "Tick", _updatePeriod);
}

void RaceBoard::Measure() {
  for (size_t i = 0; i < _competitors.size(); ++i) {
    Competitor& competitor = _competitors[i];
    if (competitor.out) continue;
    if (!competitor.isPlayer && (!competitor.rival || !competitor.rival->IsAlive)) {
      competitor.out = true;
      _scores[i] = kOutOfTheRace;
      continue;
    }
    Node* node = CompetitorNode(competitor);
    if (!node) continue;
    float measured = static_cast<float>(
        RaceCourse::Percent(competitor.total, _course->Remaining(node->Position(), RoomOf(competitor))));
    // A path that changes its mind (a door closing, a tunnel opening) eases over instead of jumping.
    competitor.shown += std::clamp(measured - competitor.shown, -kMostChangePerUpdate, kMostChangePerUpdate);
    _scores[i] = static_cast<std::int32_t>(std::lround(competitor.shown));
  }
}

void RaceBoard::AssignRows() {
  _ranking.resize(_competitors.size());
  std::iota(_ranking.begin(), _ranking.end(), size_t{0});
  // Equal scores keep the competitors' order; a stable sort would ask for a buffer each time.
  std::sort(_ranking.begin(), _ranking.end(),
            [&](size_t a, size_t b) { return _scores[a] != _scores[b] ? _scores[a] > _scores[b] : a < b; });
  size_t rows = _rowCompetitor.size();
  // Who is on the board: the leaders still racing, and the player whatever its place.
  std::vector<size_t>& shown = _shown;
  shown.clear();
  for (size_t competitor : _ranking) {
    if (_competitors[competitor].out || shown.size() == rows) continue;
    bool lastRowIsThePlayers = shown.size() + 1 == rows && _competitors.size() > rows;
    if (lastRowIsThePlayers && competitor != 0 && std::ranges::find(shown, 0) == shown.end()) continue;
    shown.push_back(competitor);
  }
  // A competitor keeps its row while it stays on the board; newcomers take the rows let go.
  auto isShown = [&](std::int32_t competitor) {
    return competitor >= 0 && std::ranges::find(shown, static_cast<size_t>(competitor)) != shown.end();
  };
  for (std::int32_t& competitor : _rowCompetitor) {
    if (!isShown(competitor)) competitor = -1;
  }
  for (size_t competitor : shown) {
    auto index = static_cast<std::int32_t>(competitor);
    if (std::ranges::find(_rowCompetitor, index) != _rowCompetitor.end()) continue;
    *std::ranges::find(_rowCompetitor, -1) = index;
  }
}

void RaceBoard::WriteRows() {
  // Places are written out once the board cannot hold everyone: "7. You".
  bool withPlaces = _competitors.size() > _rowCompetitor.size();
  std::vector<std::int32_t>& rowScores = _rowScores;
  rowScores.assign(_rowCompetitor.size(), kOutOfTheRace);
  for (size_t row = 0; row < _rowCompetitor.size(); ++row) {
    auto rowIndex = static_cast<std::int32_t>(row);
    std::int32_t competitor = _rowCompetitor[row];
    if (competitor < 0) {
      _board->HidePinel(rowIndex);
      continue;
    }
    const Competitor& shown = _competitors[static_cast<size_t>(competitor)];
    size_t place =
        static_cast<size_t>(std::ranges::find(_ranking, static_cast<size_t>(competitor)) - _ranking.begin()) + 1;
    _board->ShowPinel(rowIndex);
    _board->SetName(withPlaces ? std::to_string(place) + ". " + shown.name : shown.name, rowIndex);
    _board->HighlightRow(rowIndex, shown.isPlayer);
    rowScores[row] = _scores[static_cast<size_t>(competitor)];
  }
  _board->UpdateInfo(rowScores);
}

void RaceBoard::KeepClearOfTheGoal() {
  std::optional<Vec3> goal = PlayersGoal();
  Player* player = Player::Instance.Get();
  if (!goal || !player) return;
  // The camera follows the player looking up the map, so what lies to its right is on the
  // screen's right. A little dead band keeps the board from swinging over a goal straight ahead.
  float side = goal->x - player->GetNode().Position().x;
  bool goLeft = _onLeft ? side > -kSideDeadBand : side > kSideDeadBand;
  if (goLeft == _onLeft) return;
  _onLeft = goLeft;
  _board->MoveBoardBy(_onLeft ? Vec3(-2 * _board->RestPosition().x, 0, 0) : Vec3(0));
}

std::optional<Vec3> RaceBoard::PlayersGoal() const {
  Player* player = Player::Instance.Get();
  EnemyController* director = EnemyController::Instance.Get();
  if (!player || !director) return std::nullopt;
  const std::vector<Ref<Node>>& doors = director->RoomDoors(player->Room());
  // With a key in hand the way on is the room's door.
  if (player->HasKey) {
    if (!doors.empty() && doors.front()) return doors.front()->Position();
    return std::nullopt;
  }
  // Without one, the nearest key still to be had.
  Vec3 at = player->GetNode().Position();
  std::optional<Vec3> nearest;
  for (const Ref<Key>& key : director->Keys) {
    if (!key || !key->GetGameObject().ActiveInHierarchy()) continue;
    Vec3 position = key->GetNode().Position();
    if (!nearest || glm::distance(at, position) < glm::distance(at, *nearest)) nearest = position;
  }
  return nearest;
}

Node* RaceBoard::CompetitorNode(const Competitor& competitor) const {
  if (!competitor.isPlayer) return competitor.rival ? &competitor.rival->GetNode() : nullptr;
  Player* player = Player::Instance.Get();
  return player ? &player->GetNode() : nullptr;
}

std::int32_t RaceBoard::RoomOf(const Competitor& competitor) const {
  if (!competitor.isPlayer) return competitor.rival ? competitor.rival->Room() : 1;
  return Player::Instance ? Player::Instance->Room() : 1;
}

TC_REGISTER_COMPONENT(RaceBoard);

}  // namespace tc
