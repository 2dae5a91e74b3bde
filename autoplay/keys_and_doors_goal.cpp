#include <algorithm>
#include <vector>

#include "autoplay/goals.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/world/key_door.h"

namespace tc {

namespace {

// Close enough to the point in front of a door to make for the far side.
constexpr float kInFrontDistance = 0.8f;
// How far beyond the doorway's faces the points in front and behind stand.
constexpr float kBeyondDoorway = 1.0f;

// The door's closing trigger stands this many doorway depths past its centre, in the room it leads
// to; a key carried within this many depths of it is handed in there.
constexpr float kClosingTriggerDepths = 1.3f;
constexpr float kClosingTriggerReach = 1.0f;
// How far the player steps away from such a trigger.
constexpr float kClearOfTrigger = 3;

float FlatDistance(Vec3 a, Vec3 b) { return glm::distance(Vec2(a.x, a.z), Vec2(b.x, b.z)); }

// How far `point` stands past the door's far face, along the way through it.
float PastFarFace(const Door& door, Vec3 point) {
  const Node& span = door.GetNode();
  return glm::dot(point - span.Position(), span.Forward()) - span.LossyScale().z * 0.5f;
}

// Not yet clear of the doorway's far side, but no further back than its near side.
bool InOrBeforeDoorway(const Door& door, Vec3 point) {
  float past = PastFarFace(door, point);
  return past < kBeyondDoorway && past > -(door.GetNode().LossyScale().z + kBeyondDoorway);
}

Door* NearestDoor(Engine& engine, Vec3 point) {
  Door* nearest = nullptr;
  for (Door* door : engine.EachActive<Door>()) {
    if (!nearest ||
        FlatDistance(door->GetNode().Position(), point) < FlatDistance(nearest->GetNode().Position(), point)) {
      nearest = door;
    }
  }
  return nearest;
}

// The door's +z points into the room it leads to; its doorway is as deep as its span.
Vec3 DoorPoint(const Door& door, float side) {
  const Node& span = door.GetNode();
  float reach = span.LossyScale().z * 0.5f + kBeyondDoorway;
  return span.Position() + span.Forward() * (side * reach);
}

// The nearest of the things offered, those the player can walk to first: a key or a door behind a
// closed door is no use yet.
template <class T>
class NearestReachable {
 public:
  NearestReachable(Engine& engine, Vec3 from) : _navigation(engine.FindModule<NavWorld>()), _from(from) {
    if (_navigation && !_navigation->HasMesh()) _navigation = nullptr;
  }

  void Offer(T& thing, Vec3 at) {
    float distance = FlatDistance(at, _from);
    // Beyond the nearest one within reach, nothing can do better: no path is asked for.
    if (_best && _bestReachable && distance >= _bestDistance) return;
    bool reachable = !_navigation || _navigation->FindPath(_from, at, _route);
    bool better =
        _best == nullptr || (reachable && !_bestReachable) || (reachable == _bestReachable && distance < _bestDistance);
    if (!better) return;
    _best = &thing;
    _bestDistance = distance;
    _bestReachable = reachable;
  }
  T* Best() const { return _best; }
  bool BestIsReachable() const { return _bestReachable; }

 private:
  NavWorld* _navigation;
  Vec3 _from;
  std::vector<Vec3> _route;
  T* _best = nullptr;
  float _bestDistance = 0;
  bool _bestReachable = false;
};

}  // namespace

std::optional<Goal> KeysAndDoorsGoal::Next(Engine& engine) {
  Player* player = Player::Instance.Get();
  if (!player) return std::nullopt;
  Vec3 from = player->GetNode().Position();
  // Out of the doorway first: the door closes behind the player and must not close on it.
  if (_leaving && InOrBeforeDoorway(*_leaving, from)) return Goal{DoorPoint(*_leaving, 1), "out of the doorway"};
  _leaving = nullptr;
  Door* door = OnwardDoor(engine, from);
  if (!door) return std::nullopt;
  if (!player->HasKey) return KeyOrSearch(engine, from);
  if (std::optional<Goal> clear = ClearOfPassedDoorways(from)) return clear;
  return ThroughDoor(*door, from);
}

void KeysAndDoorsGoal::Watch(Engine& engine) {
  GameController* level = GameController::Instance.Get();
  Player* playing = Player::Instance.Get();
  if (!playing) return;
  Player& player = *playing;
  if (_level.Get() != level) {
    _level = level;
    _room = player.RoomNumber;
    _passedDoors.clear();
    _approached = nullptr;
    _leaving = nullptr;
  }
  // A new room: the door just come through is behind the player for good.
  if (player.RoomNumber == _room) return;
  _room = player.RoomNumber;
  // Another goal may have led the player through (a pickup beyond the doorway): then it is the
  // door nearest the player.
  Ref<Door> through = _approached ? _approached : Ref<Door>(NearestDoor(engine, player.GetNode().Position()));
  if (through) _passedDoors.push_back(through);
  _leaving = through;
  _approached = nullptr;
}

std::optional<Goal> KeysAndDoorsGoal::ClearOfPassedDoorways(Vec3 from) const {
  // A door another opened stays open after the player came through, and its closing trigger would
  // take the next room's key as if the player came through once more: the room counted twice, and
  // the door onward left without a key.
  for (const Ref<Door>& door : _passedDoors) {
    if (!door || !door->IsOpened()) continue;
    const Node& span = door->GetNode();
    Vec3 trigger = span.Position() + span.Forward() * (span.LossyScale().z * kClosingTriggerDepths);
    if (FlatDistance(trigger, from) > span.LossyScale().z * kClosingTriggerReach + 1) continue;
    // Away from it, but never back toward the doorway.
    Vec3 away = from - trigger;
    away.y = 0;
    away -= span.Forward() * std::min(0.0f, glm::dot(away, span.Forward()));
    float length = glm::length(away);
    Vec3 direction = length > 1e-4f ? away / length : span.Right();
    return Goal{from + direction * kClearOfTrigger, "clear of a doorway passed"};
  }
  return std::nullopt;
}

Door* KeysAndDoorsGoal::OnwardDoor(Engine& engine, Vec3 from) const {
  NearestReachable<Door> nearest(engine, from);
  for (Door* door : engine.EachActive<Door>()) {
    if (std::find(_passedDoors.begin(), _passedDoors.end(), Ref<Door>(door)) != _passedDoors.end()) continue;
    nearest.Offer(*door, DoorPoint(*door, -1));
  }
  return nearest.Best();
}

std::optional<Goal> KeysAndDoorsGoal::NearestKey(Engine& engine, Vec3 from) const {
  NearestReachable<Key> nearest(engine, from);
  for (Key* key : engine.EachActive<Key>()) {
    if (key->CanBeTaken() && _sight.Knows(*key)) nearest.Offer(*key, key->GetNode().Position());
  }
  // A key behind a closed door is none of the player's business: with none in reach, the other
  // goals (the crown, if the player got past the door some other way) get their turn.
  if (!nearest.Best() || !nearest.BestIsReachable()) return std::nullopt;
  return Goal{nearest.Best()->GetNode().Position(), "key"};
}

std::optional<Goal> KeysAndDoorsGoal::KeyOrSearch(Engine& engine, Vec3 from) {
  if (std::optional<Goal> key = NearestKey(engine, from)) return key;
  if (std::optional<Vec3> unseen = _sight.UnseenGround(engine, from)) return Goal{*unseen, "ground not yet seen"};
  // The search may have ended in finding every key at once.
  return NearestKey(engine, from);
}

std::optional<Goal> KeysAndDoorsGoal::ThroughDoor(Door& door, Vec3 from) {
  Vec3 inFront = DoorPoint(door, -1);
  if (_approached != &door && FlatDistance(inFront, from) > kInFrontDistance)
    return Goal{inFront, "in front of the door"};
  _approached = &door;
  return Goal{DoorPoint(door, 1), "through the door"};
}

}  // namespace tc
