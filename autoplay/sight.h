// Sight: what the bot knows of the level's buried things (keys, traps, boosters). The perfect bot
// knows every one. The human one knows only those whose see-through marker it has had on screen in
// the steady game view, and remembers them for the rest of the level; knowing of no key it needs,
// it looks over the ground it has not had on screen yet, as a person scans a room.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Component;
class Engine;
class GameController;
class GameObject;

class Sight {
 public:
  enum class Reach { Everything, OnScreen };
  explicit Sight(Reach reach) : _reach(reach) {}
  // The perfect bot's: it has nothing to take in and nothing to search for.
  static Sight& AllKnowing();

  // Every frame of play: takes in what the screen shows now; a new level starts afresh.
  void Watch(Engine& engine);
  // Whether the bot knows where `thing` is: it lies in the open, or its marker has been seen.
  bool Knows(const Component& thing) const;
  // Whether `point` is on the screen now, in the steady view.
  bool InView(Vec3 point) const;
  // The nearest ground the player can walk to that has not been on screen in this level; none
  // when every such place has been seen, or the search has gone on too long — then every buried
  // thing counts as found, as a person looking long enough finds it.
  std::optional<Vec3> UnseenGround(Engine& engine, Vec3 from);

 private:
  struct GroundCell {
    Vec3 at{0};
    bool seen = false;
    // Not to be walked to from the room the player was in when it was tried.
    bool unreachable = false;
  };

  void StartLevel(GameController* level);
  void GatherGround(Engine& engine);
  void TakeInMarkers(Engine& engine, const Mat4& viewProjection);
  void TakeInGround(const Mat4& viewProjection);
  bool Seen(const GameObject& thing) const;
  std::optional<size_t> NearestReachableUnseen(Engine& engine, Vec3 from);

  Reach _reach;
  Ref<GameController> _level;
  // This frame's steady view.
  std::optional<Mat4> _view;
  std::vector<Ref<GameObject>> _seenThings;
  std::vector<GroundCell> _ground;
  std::optional<size_t> _searchedCell;
  std::int32_t _searchRoom = 0;
  // Game time the search began, while one is under way.
  std::optional<double> _searchStart;
  bool _everythingFound = false;
};

}  // namespace tc
