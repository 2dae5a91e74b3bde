#include "game/world/archer_post.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "game/actors/character.h"  // calls up: an arrow costs a character a level
#include "game/actors/racers.h"     // calls up: the post shoots at the nearest racer in sight
#include "game/audio/sound_manager.h"
#include "game/core/trace.h"
#include "game/flow/game_controller.h"  // calls up: the post shoots during play only
#include "game/world/flying_arrow.h"

namespace tc {

namespace {

// A level at a time: an arrow costs what a light trap of damage 1 costs.
constexpr std::int32_t kArrowDamage = 1;

float GroundDistanceSquared(Vec3 a, Vec3 b) {
  Vec2 apart(a.x - b.x, a.z - b.z);
  return glm::dot(apart, apart);
}

// The living player and rivals, the player first, into `racers` (whose room is kept).
void GatherLivingRacers(std::vector<Character*>& racers) {
  GatherRivalCharacters(racers);
  if (Character* player = PlayerCharacter()) racers.insert(racers.begin(), player);
  std::erase_if(racers, [](const Character* racer) { return !racer->IsAlive; });
}

}  // namespace

void ArcherPost::Reflect(TypeBuilder<ArcherPost>& t) {
  t.Field("_range", &ArcherPost::_range)
      .Field("_period", &ArcherPost::_period)
      .Field("_hitDistance", &ArcherPost::_hitDistance)
      .Field("_roomNumber", &ArcherPost::_roomNumber)
      .Field("_arrow", &ArcherPost::_arrow)
      .Field("_bow", &ArcherPost::_bow)
      .Field("_aimPoint", &ArcherPost::_aimPoint);
}

void ArcherPost::Start() { WarnOfScene(*this, MissingParts()); }

std::string ArcherPost::MissingParts() const {
  if (_arrow && _aimPoint && _bow) return {};
  return "needs its _arrow, _bow and _aimPoint, so it never shoots";
}

std::optional<Vec3> ArcherPost::AimPoint() const {
  if (!_arrowInFlight || !_aimPoint) return std::nullopt;
  return _aimPoint->Position();
}

void ArcherPost::Update() {
  if (!_arrow || !_aimPoint || !_bow) return;
  if (_arrowInFlight && !_arrow->IsFlying()) {
    _arrowInFlight = false;
    ArrowLanded(_arrow->GetNode().Position());
  }
  // Up to the level controller: the post shoots during play only, not before the first touch nor
  // at a level already decided.
  GameController* level = GameController::Instance.Get();
  if (!level || !level->IsGame || LevelIsDecided()) return;
  std::optional<Vec3> target = NearestTarget();
  // The period runs while the post sees someone: a character coming into view has that long
  // before the first arrow.
  if (!target) {
    _sinceShot = 0;
    return;
  }
  _sinceShot += GetEngine().GetTime().deltaTime;
  if (_sinceShot < _period || _arrowInFlight) return;
  _sinceShot = 0;
  Loose(*target);
}

bool ArcherPost::CanShootAt(Vec3 position, std::int32_t room) {
  if (_roomNumber > 0 && room != _roomNumber) return false;
  if (GroundDistanceSquared(position, GetNode().Position()) > _range * _range) return false;
  return ClearLineTo(position);
}

bool ArcherPost::ClearLineTo(Vec3 position) {
  Vec3 from = _bow ? _bow->Position() : GetNode().Position();
  return !GetEngine().Module<PhysicsWorld>().SolidOnLine(from, position + FlyingArrow::kLandingHeight);
}

std::optional<Vec3> ArcherPost::NearestTarget() {
  Vec3 post = GetNode().Position();
  std::optional<Vec3> nearest;
  float nearestDistance = std::numeric_limits<float>::max();
  auto consider = [&](Vec3 position, std::int32_t room) {
    float distance = GroundDistanceSquared(position, post);
    if (distance > nearestDistance || !CanShootAt(position, room)) return;
    nearestDistance = distance;
    nearest = position;
  };
  GatherLivingRacers(_racers);
  for (Character* racer : _racers) consider(racer->GetNode().Position(), racer->Room());
  return nearest;
}

void ArcherPost::Loose(Vec3 target) {
  // The arrow flies to where the target stood, so a character on the move can dodge it.
  _aimPoint->SetPosition(target);
  Node& arrow = _arrow->GetNode();
  arrow.SetPosition(_bow->Position());
  _arrow->GetGameObject().SetActive(true);
  _arrow->SetTargetPoint(_aimPoint.Get());
  _arrow->StartFlyToTarget(static_cast<float>(kArrowDamage));
  _arrowInFlight = true;
  if (SoundManager::Instance) SoundManager::Instance->BowReleaseAt(_bow->Position());
}

void ArcherPost::ArrowLanded(Vec3 where) {
  float reach = _hitDistance * _hitDistance;
  nlohmann::json hit = nlohmann::json::array();
  // Taken before any is hit: a rival killed by the arrow leaves the director's list.
  std::vector<Character*> racers;
  GatherLivingRacers(racers);
  for (Character* racer : racers) {
    if (GroundDistanceSquared(racer->GetNode().Position(), where) > reach) continue;
    racer->GetShot(kArrowDamage, where);
    hit.push_back(TraceName(racer->GetGameObject()));
  }
  TraceEvent(*this, "arrow", {{"landing", {where.x, where.y, where.z}}, {"hit", std::move(hit)}});
}

TC_REGISTER_COMPONENT(ArcherPost);

}  // namespace tc
