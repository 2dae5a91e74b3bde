#include "autoplay/sight.h"

#include <algorithm>
#include <cmath>

#include "autoplay/ground_distance.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/render/camera_view.h"
#include "engine/render/see_through_marker.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/world/destructible_terrain.h"

namespace tc {

namespace {

// A person takes in what lies a little inside the screen's edges, not what the edge cuts.
constexpr float kNoticedShareOfScreen = 0.92f;
// Ground this near a place walked to has been seen (the player stands on it).
constexpr float kSearchedDistance = 1.5f;
// Places tried for a way to them, nearest first, before the search gives up for the frame.
constexpr int kMostPlacesTried = 6;
// A person who has looked this long for a key in one room without finding it finds it.
constexpr double kLongestSearchSeconds = 30;

bool OnScreen(const Mat4& viewProjection, Vec3 point) {
  Vec4 clip = viewProjection * Vec4(point, 1);
  if (clip.w <= 1e-4f) return false;
  float reach = clip.w * kNoticedShareOfScreen;
  return std::abs(clip.x) <= reach && std::abs(clip.y) <= reach;
}

// The marker showing the thing `object` is buried, if it is.
const SeeThroughMarker* ShownMarkerOf(const GameObject& object) {
  for (const SeeThroughMarker* marker : object.GetComponentsInChildren<SeeThroughMarker>()) {
    if (marker->IsActiveAndEnabled() && marker->ShownModel()) return marker;
  }
  return nullptr;
}

}  // namespace

Sight& Sight::AllKnowing() {
  static Sight allKnowing(Reach::Everything);
  return allKnowing;
}

void Sight::Watch(Engine& engine) {
  if (_reach == Reach::Everything) return;
  GameController* level = GameController::Instance.Get();
  if (_level.Get() != level) StartLevel(level);
  _view = MainViewProjection(engine, Shake::LeftOut);
  if (!level || !_view) return;
  if (_ground.empty()) GatherGround(engine);
  TakeInMarkers(engine, *_view);
  TakeInGround(*_view);
}

bool Sight::InView(Vec3 point) const { return _reach == Reach::Everything || (_view && OnScreen(*_view, point)); }

bool Sight::Knows(const Component& thing) const {
  if (_reach == Reach::Everything || _everythingFound) return true;
  const GameObject& object = thing.GetGameObject();
  return !ShownMarkerOf(object) || Seen(object);
}

std::optional<Vec3> Sight::UnseenGround(Engine& engine, Vec3 from) {
  if (_reach == Reach::Everything || _everythingFound) return std::nullopt;
  Player* player = Player::Instance.Get();
  std::int32_t room = player ? player->Room() : 0;
  double now = engine.GetTime().time;
  // A new room is a new search: what lay behind its door can be walked to now.
  if (room != _searchRoom || !_searchStart) {
    _searchRoom = room;
    _searchStart = now;
    _searchedCell.reset();
    for (GroundCell& cell : _ground) cell.unreachable = false;
  }
  if (now - *_searchStart > kLongestSearchSeconds) _everythingFound = true;
  if (_searchedCell && !_ground[*_searchedCell].seen &&
      GroundDistance(_ground[*_searchedCell].at, from) > kSearchedDistance)
    return _ground[*_searchedCell].at;
  _searchedCell = NearestReachableUnseen(engine, from);
  if (!_searchedCell) {
    // Nothing of the room is left unseen that could hide a key.
    _everythingFound = !_ground.empty() && std::none_of(_ground.begin(), _ground.end(), [](const GroundCell& cell) {
      return !cell.seen && !cell.unreachable;
    });
    return std::nullopt;
  }
  return _ground[*_searchedCell].at;
}

void Sight::StartLevel(GameController* level) {
  _level = level;
  _view.reset();
  _seenThings.clear();
  _ground.clear();
  _searchedCell.reset();
  _searchStart.reset();
  _everythingFound = false;
}

void Sight::GatherGround(Engine& engine) {
  Player* player = Player::Instance.Get();
  float floor = player ? player->GetNode().Position().y : 0;
  for (DestructibleTerrain* terrain : engine.EachActive<DestructibleTerrain>()) {
    if (!terrain->IsBuilt()) continue;
    // The grid's cells lie at whole steps of its own plane, which the terrain lays flat on the world.
    const Node& grid = terrain->GetNode();
    float side = terrain->BlockSize();
    for (int x = 0; x < terrain->ResolutionX(); ++x) {
      for (int y = 0; y < terrain->ResolutionY(); ++y) {
        Vec3 at =
            grid.TransformPoint(Vec3((static_cast<float>(x) + 0.5f) * side, (static_cast<float>(y) + 0.5f) * side, 0));
        _ground.push_back(GroundCell{Vec3(at.x, floor, at.z)});
      }
    }
  }
}

void Sight::TakeInMarkers(Engine& engine, const Mat4& viewProjection) {
  for (const SeeThroughMarker* marker : engine.EachActive<SeeThroughMarker>()) {
    const Node* model = marker->ShownModel();
    const Node* thing = marker->GetNode().Parent();
    if (!model || !thing || !OnScreen(viewProjection, model->Position())) continue;
    if (!Seen(thing->GetGameObject())) _seenThings.emplace_back(&thing->GetGameObject());
  }
}

void Sight::TakeInGround(const Mat4& viewProjection) {
  for (GroundCell& cell : _ground) cell.seen = cell.seen || OnScreen(viewProjection, cell.at);
}

bool Sight::Seen(const GameObject& thing) const {
  return std::any_of(_seenThings.begin(), _seenThings.end(),
                     [&thing](const Ref<GameObject>& seen) { return seen.Get() == &thing; });
}

std::optional<size_t> Sight::NearestReachableUnseen(Engine& engine, Vec3 from) {
  NavWorld* navigation = engine.FindModule<NavWorld>();
  std::vector<size_t> unseen;
  for (size_t i = 0; i < _ground.size(); ++i) {
    if (!_ground[i].seen && !_ground[i].unreachable) unseen.push_back(i);
  }
  auto nearer = [&](size_t a, size_t b) {
    return GroundDistance(_ground[a].at, from) < GroundDistance(_ground[b].at, from);
  };
  size_t tried = std::min<size_t>(unseen.size(), kMostPlacesTried);
  std::partial_sort(unseen.begin(), unseen.begin() + static_cast<std::ptrdiff_t>(tried), unseen.end(), nearer);
  for (size_t i = 0; i < tried; ++i) {
    GroundCell& cell = _ground[unseen[i]];
    if (!navigation || !navigation->HasMesh() || navigation->PathReaches(from, cell.at)) return unseen[i];
    cell.unreachable = true;
  }
  return std::nullopt;
}

}  // namespace tc
