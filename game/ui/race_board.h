// RaceBoard: keeps the progress board of a level with rivals — a row for the player ("You") and
// one per rival under a nickname, each showing in percent how much of its own way to the crown,
// from where it started, it has covered, eased so it never jumps; a rival out of the race loses
// its row, and the board leaves when the level is decided. With more competitors than rows it
// shows the leaders and the player's own place. It keeps to the side of the screen away from the
// key or door the player needs. A level without rivals shows no board.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"

namespace tc {

class Engine;
class Enemy;
class PlayersProgressPanel;

// The way to the crown as rooms joined by doors: from a point of room r it runs to the door out
// of room r, then door to door, then to the crown, measured along navigation paths.
class RaceCourse {
 public:
  // `exits[r - 1]` is where room r is left; the crown ends the last room.
  RaceCourse(std::vector<Vec3> exits, Vec3 crown, Engine& engine);

  // The way still to go from `position` in room `room`.
  float Remaining(Vec3 position, std::int32_t room) const;
  // Of a way `total` long, with `remaining` to go: the share covered in whole percent, 0 to 100.
  static std::int32_t Percent(float total, float remaining);

 private:
  float PathLength(Vec3 from, Vec3 to) const;

  Engine& _engine;
  // The room's exit, then the crown.
  std::vector<Vec3> _marks;
  // From each mark to the crown.
  std::vector<float> _restAfter;
};

class RaceBoard : public Behaviour {
 public:
  static void Reflect(TypeBuilder<RaceBoard>& t);
  // The board it fills in is scene content.
  std::string CheckScene(const SceneContents&) const { return BoardProblem(); }

  // The current percent of every competitor: the player's first, then the rivals' in the
  // director's order.
  const std::vector<std::int32_t>& Scores() const { return _scores; }
  // The competitor each row shows (0 is the player), or -1 for a row nobody races in.
  const std::vector<std::int32_t>& RowCompetitors() const { return _rowCompetitor; }
  // Points the shown figure moves at most per update.
  static constexpr float kMostChangePerUpdate = 5;

 protected:
  void Start() override;
  std::string BoardProblem() const;

 private:
  struct Competitor {
    // None on the player's row.
    Ref<Enemy> rival;
    bool isPlayer = false;
    std::string name;
    // Its own way, from where it started to the crown.
    float total = 0;
    // The figure shown, eased toward the measured one.
    float shown = 0;
    bool out = false;
  };

  void Tick();
  void Measure();
  // Which competitors get rows: all when they fit, else the leaders and the player.
  void AssignRows();
  void WriteRows();
  // The board keeps to the side away from what the player is digging for.
  void KeepClearOfTheGoal();
  std::optional<Vec3> PlayersGoal() const;
  Node* CompetitorNode(const Competitor& competitor) const;
  std::int32_t RoomOf(const Competitor& competitor) const;
  void NameCompetitors();

  Ref<PlayersProgressPanel> _board;
  float _updatePeriod = 0.25f;

  std::vector<Competitor> _competitors;
  std::vector<std::int32_t> _scores;
  // Competitors by place, first to last.
  std::vector<size_t> _ranking;
  std::vector<std::int32_t> _rowCompetitor;
  // Kept between updates, which come several times a second.
  std::vector<size_t> _shown;
  std::vector<std::int32_t> _rowScores;
  // The board stands on the left, mirrored from its scene place.
  bool _onLeft = false;
  std::unique_ptr<RaceCourse> _course;
  bool _hidden = false;
};

}  // namespace tc
