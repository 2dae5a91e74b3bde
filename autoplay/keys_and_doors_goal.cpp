#include <algorithm>
#include <cmath>
#include <vector>

#include "autoplay/goals.h"
#include "autoplay/ground_distance.h"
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

// The share of rooms with more than one key in view in which a person makes for another than the
// nearest.
constexpr float kOtherKeyRate = 0.25f;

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

// Just out of the doorway on its far side, between its jambs.
bool JustBeyondDoorway(const Door& door, Vec3 point) {
  const Node& span = door.GetNode();
  float past = PastFarFace(door, point);
  float across = glm::dot(point - span.Position(), span.Right());
  return past > 0 && past < kBeyondDoorway && std::abs(across) < span.LossyScale().x * 0.5f;
}

Door* NearestDoor(Engine& engine, Vec3 point) {
  Door* nearest = nullptr;
  for (Door* door : engine.EachActive<Door>()) {
    if (!nearest ||
        GroundDistance(door->GetNode().Position(), point) < GroundDistance(nearest->GetNode().Position(), point)) {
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

  // `acceptable`, a further test that may cost a path search, is asked only of a thing that could
  // still be the best.
  template <class Test = bool (*)()>
  void Offer(
      T& thing, Vec3 at, Test acceptable = [] { return true; }) {
    float distance = GroundDistance(at, _from);
    // Beyond the nearest one within reach, nothing can do better: no path is asked for.
    if (_best && _bestReachable && distance >= _bestDistance) return;
    if (!acceptable()) return;
    bool reachable = !_navigation || _navigation->PathReaches(_from, at);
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
  T* _best = nullptr;
  float _bestDistance = 0;
  bool _bestReachable = false;
};

// Does the walk from `from` along the corners of `walk` go through `door`'s doorway, crossing the
// plane of its span between its jambs?
bool CrossesDoorway(const Door& door, const std::vector<Vec3>& walk, Vec3 from) {
  const Node& span = door.GetNode();
  Vec3 centre = span.Position();
  float halfWidth = span.LossyScale().x * 0.5f + kBeyondDoorway;
  for (Vec3 to : walk) {
    float fromSide = glm::dot(from - centre, span.Forward());
    float toSide = glm::dot(to - centre, span.Forward());
    if ((fromSide < 0) != (toSide < 0)) {
      Vec3 crossing = glm::mix(from, to, fromSide / (fromSide - toSide));
      if (std::abs(glm::dot(crossing - centre, span.Right())) < halfWidth) return true;
    }
    from = to;
  }
  return false;
}

}  // namespace

std::optional<Goal> KeysAndDoorsGoal::Next(Engine& engine) {
  Player* player = Player::Instance.Get();
  if (!player) return std::nullopt;
  Vec3 from = player->GetNode().Position();
  // Out of the doorway first: the door closes behind the player and must not close on it.
  if (_leaving && InOrBeforeDoorway(*_leaving, from)) return Goal{DoorPoint(*_leaving, 1), "out of the doorway"};
  _leaving = nullptr;
  Door* door = OnwardDoor(engine, from, player->HasKey);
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
    _room = player.Room();
    _passedDoors.clear();
    _approached = nullptr;
    _leaving = nullptr;
    _otherKey = nullptr;
    _keyChosenInRoom = 0;
  }
  NotePushedThrough(engine, player.GetNode().Position());
  // A new room: the door just come through is behind the player for good.
  if (player.Room() == _room) return;
  _room = player.Room();
  // Another goal may have led the player through (a pickup beyond the doorway): then it is the
  // door nearest the player.
  Ref<Door> through = _approached ? _approached : Ref<Door>(NearestDoor(engine, player.GetNode().Position()));
  if (through) _passedDoors.push_back(through);
  _leaving = through;
  _approached = nullptr;
}

void KeysAndDoorsGoal::NotePushedThrough(Engine& engine, Vec3 from) {
  for (Door* door : engine.EachActive<Door>()) {
    if (!door->IsOpened() && !Passed(*door) && JustBeyondDoorway(*door, from)) _passedDoors.emplace_back(door);
  }
}

std::optional<Goal> KeysAndDoorsGoal::ClearOfPassedDoorways(Vec3 from) const {
  // A door another opened stays open after the player came through, and its closing trigger would
  // take the next room's key as if the player came through once more: the room counted twice, and
  // the door onward left without a key.
  for (const Ref<Door>& door : _passedDoors) {
    if (!door || !door->IsOpened()) continue;
    const Node& span = door->GetNode();
    Vec3 trigger = span.Position() + span.Forward() * (span.LossyScale().z * kClosingTriggerDepths);
    if (GroundDistance(trigger, from) > span.LossyScale().z * kClosingTriggerReach + 1) continue;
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

bool KeysAndDoorsGoal::Passed(const Door& door) const {
  return std::any_of(_passedDoors.begin(), _passedDoors.end(),
                     [&](const Ref<Door>& passed) { return passed.Get() == &door; });
}

bool KeysAndDoorsGoal::BehindPassedDoor(Engine& engine, Vec3 from, Vec3 at) const {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  if (_passedDoors.empty() || !navigation || !navigation->HasMesh()) return false;
  if (!navigation->FindPath(from, at, _walk)) return false;
  for (const Ref<Door>& door : _passedDoors) {
    if (door && CrossesDoorway(*door, _walk, from)) return true;
  }
  return false;
}

Door* KeysAndDoorsGoal::OnwardDoor(Engine& engine, Vec3 from, bool carryingKey) const {
  NearestReachable<Door> ahead(engine, from);
  for (Door* door : engine.EachActive<Door>()) {
    if (!Passed(*door)) ahead.Offer(*door, DoorPoint(*door, -1));
  }
  if (!ahead.Best() || ahead.BestIsReachable() || !carryingKey) return ahead.Best();
  // The way on is out of reach: the player is back behind a door it came through (a closing leaf
  // pushed it out on the near side, say). With a key in hand, that door is the way on again.
  NearestReachable<Door> behind(engine, from);
  for (Door* door : engine.EachActive<Door>()) {
    if (Passed(*door) && !door->IsOpened()) behind.Offer(*door, DoorPoint(*door, -1));
  }
  return behind.Best() && behind.BestIsReachable() ? behind.Best() : ahead.Best();
}

bool KeysAndDoorsGoal::Takeable(const Key& key) const { return key.CanBeTaken() && _sight.Knows(key); }

bool KeysAndDoorsGoal::Wanted(Engine& engine, const Key& key, Vec3 from) const {
  return Takeable(key) && !BehindPassedDoor(engine, from, key.GetNode().Position());
}

std::optional<Goal> KeysAndDoorsGoal::NearestKey(Engine& engine, Vec3 from) const {
  NearestReachable<Key> nearest(engine, from);
  for (Key* key : engine.EachActive<Key>()) {
    if (!Takeable(*key)) continue;
    Vec3 at = key->GetNode().Position();
    nearest.Offer(*key, at, [&] { return !BehindPassedDoor(engine, from, at); });
  }
  // A key behind a closed door is none of the player's business: with none in reach, the other
  // goals (the crown, if the player got past the door some other way) get their turn.
  if (!nearest.Best() || !nearest.BestIsReachable()) return std::nullopt;
  return Goal{nearest.Best()->GetNode().Position(), "key"};
}

std::optional<Goal> KeysAndDoorsGoal::KeyOrSearch(Engine& engine, Vec3 from) {
  if (std::optional<Goal> other = OtherKey(engine, from)) return other;
  if (std::optional<Goal> key = NearestKey(engine, from)) {
    ChooseOtherKey(engine, from, key->position);
    return key;
  }
  if (std::optional<Vec3> unseen = _sight.UnseenGround(engine, from)) return Goal{*unseen, "ground not yet seen"};
  // The search may have ended in finding every key at once.
  return NearestKey(engine, from);
}

std::optional<Goal> KeysAndDoorsGoal::OtherKey(Engine& engine, Vec3 from) {
  if (_otherKey && Wanted(engine, *_otherKey, from) && Reachable(engine, from, _otherKey->GetNode().Position()))
    return Goal{_otherKey->GetNode().Position(), "another key"};
  _otherKey = nullptr;
  return std::nullopt;
}

void KeysAndDoorsGoal::ChooseOtherKey(Engine& engine, Vec3 from, Vec3 nearest) {
  Player* player = Player::Instance.Get();
  if (!player || player->Room() == _keyChosenInRoom) return;
  std::vector<Key*> others;
  for (Key* key : engine.EachActive<Key>()) {
    Vec3 at = key->GetNode().Position();
    if (GroundDistance(at, nearest) > kInFrontDistance && Wanted(engine, *key, from)) others.push_back(key);
  }
  // With one key in view there is nothing to choose yet.
  if (others.empty()) return;
  _keyChosenInRoom = player->Room();
  if (!_slips.Slip(kOtherKeyRate)) return;
  Key* chosen = others[static_cast<size_t>(_slips.Amount(0, static_cast<float>(others.size()) - 0.01f))];
  if (Reachable(engine, from, chosen->GetNode().Position())) _otherKey = chosen;
}

std::optional<Goal> KeysAndDoorsGoal::ThroughDoor(Door& door, Vec3 from) {
  Vec3 inFront = DoorPoint(door, -1);
  if (_approached != &door && GroundDistance(inFront, from) > kInFrontDistance)
    return Goal{inFront, "in front of the door"};
  _approached = &door;
  return Goal{DoorPoint(door, 1), "through the door"};
}

}  // namespace tc
