#include "game/world/trap.h"

#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/render/particle_system.h"
#include "game/actors/character.h"           // calls up: a trap turns on the others than whoever set it off
#include "game/actors/monster.h"             // calls up: the player's bombs and rockets knock monsters down
#include "game/actors/monster_controller.h"  // calls up: the player's rocket hunts its room's monsters
#include "game/actors/racers.h"              // calls up: a rocket aims at the nearest other racer
#include "game/audio/sound_manager.h"
#include "game/core/tags.h"
#include "game/core/trace.h"
#include "game/tween/curves.h"
#include "game/tween/vexa_library.h"
#include "game/world/buried_cover.h"
#include "game/world/destructible_terrain.h"

namespace tc {

namespace {

constexpr float kBlastClipperDelay = 0.1f;
constexpr float kPlayerBombCut = 0.5f;
constexpr float kLongCut = 1.0f;
// The rocket comes down this far above its target's feet.
constexpr float kRocketAimHeight = 3;
// A distance-timed flight: seconds and arc height per unit flown.
constexpr float kFlightTimePerUnit = 0.1f;
constexpr float kFlightHeightPerUnit = 0.17f;
// A rocket with no character to aim at cuts its crater this many ground cells ahead of the user.
constexpr float kCraterCellsAhead = 2;

float SquaredDistance(Vec3 a, Vec3 b) { return glm::dot(a - b, a - b); }

// The player or rival a blast touched through `object`, one of its colliders.
Character* CharacterHit(const GameObject& object) {
  if (!object.CompareTag(tags::kEnemy) && !object.CompareTag(tags::kPlayer)) return nullptr;
  return object.GetComponent<Character>();
}

}  // namespace

void Trap::Reflect(TypeBuilder<Trap>& t) {
  t.Field("_type", &Trap::_type)
      .Field("_damage", &Trap::_damage)
      .Field("_radius", &Trap::_radius)
      .Field("_clipper", &Trap::_clipper)
      .Field("_boomClipper", &Trap::_boomClipper)
      .Field("_model", &Trap::_model)
      .Field("_tutorialArrow", &Trap::_tutorialArrow)
      .Field("_hiderMesh", &Trap::_hiderMesh)
      .Field("_openCollider", &Trap::_openCollider)
      .Field("_collectCollider", &Trap::_collectCollider)
      .Field("_rocketTransform", &Trap::_rocketTransform)
      .Field("_idleFx", &Trap::_idleFx)
      .Field("_trailFx", &Trap::_trailFx)
      .Field("_usageFx", &Trap::_usageFx);
}

Node* Trap::CollectPoint() const {
  // A user retags the collider before using the trap.
  if (!_collectCollider || !_collectCollider->GetGameObject().CompareTag(tags::kTrap)) return nullptr;
  return &_collectCollider->GetNode();
}

void Trap::OnTriggerEnter(Collider& other) {
  if (!IsAlive) return;
  if (!DigsBuriedOpen(other.GetGameObject())) return;
  IsAlive = false;
  Uncover(*this, {_tutorialArrow, _hiderMesh, _openCollider, _clipper});
  if (_idleFx) _idleFx->Play();
}

void Trap::UsingBy(Character& user) {
  if (_idleFx) _idleFx->Stop();
  switch (_type) {
    case TrapTypes::Frost:
    case TrapTypes::Light:
      return DamageInBlast(user);
    case TrapTypes::Bomb:
      return Bomb(user);
    case TrapTypes::Rocket:
      // The player's rocket also hunts the room's monsters and, with nobody to aim at, cuts a
      // crater; a rival's goes for the nearest other character.
      return user.IsPlayer() ? LaunchPlayerRocket(user) : LaunchEnemyRocket(user);
  }
}

void Trap::QueryBlast() {
  hitColliders = GetEngine().Module<PhysicsWorld>().OverlapSphere(GetNode().Position(), static_cast<float>(_radius));
}

void Trap::GoOff() {
  if (_usageFx) {
    _usageFx->Play();
    _usageFx->Detach();
  }
  if (_model) _model->SetActive(false);
}

void Trap::SwitchBlastClipper(GameObject* clipper, float offAfter) {
  StartRoutine(VexaLibrary::Activate(clipper, kBlastClipperDelay));
  StartRoutine(VexaLibrary::Deactivate(clipper, offAfter));
}

void Trap::DamageInBlast(Character& user) {
  GoOff();
  QueryBlast();
  Vec3 position = GetNode().Position();
  nlohmann::json hit = nlohmann::json::array();
  for (Collider* collider : hitColliders) {
    GameObject& object = collider->GetGameObject();
    // A trap never touches its own user.
    Character* hurt = CharacterHit(object);
    if (hurt && hurt != &user) {
      hurt->GetDamage(_type, _damage, position);
      hit.push_back(TraceName(object));
    }
    // Only the player's frost freezes the ground away.
    if (user.IsPlayer() && _type == TrapTypes::Frost && object.CompareTag(tags::kTerrainHelpPart)) {
      object.SetActive(false);
    }
  }
  TraceUse(TraceName(user.GetGameObject()), std::move(hit));
}

void Trap::Bomb(Character& user) {
  GoOff();
  // The player's bomb cuts its crater with the blast clipper, briefly; a rival's with the trap's
  // own clipper, for longer.
  if (user.IsPlayer()) {
    SwitchBlastClipper(_boomClipper.Get(), kPlayerBombCut);
  } else {
    SwitchBlastClipper(_clipper.Get(), kLongCut);
  }
  QueryBlast();
  Vec3 position = GetNode().Position();
  // The user is known by its object's name: every character of that name is spared.
  const std::string& userName = user.GetGameObject().Name();
  nlohmann::json hit = nlohmann::json::array();
  for (Collider* collider : hitColliders) {
    GameObject& object = collider->GetGameObject();
    if (object.CompareTag(tags::kTerrainHelpPart)) object.SetActive(false);
    Character* pushed = CharacterHit(object);
    if (pushed && pushed != &user && object.Name() != userName) {
      pushed->GetPushed(position);
      hit.push_back(TraceName(object));
    }
    // Monsters are knocked down by the player's bombs only: a rival's leaves them standing.
    if (!user.IsPlayer() || !object.CompareTag(tags::kMonster)) continue;
    if (Monster* monster = object.GetComponent<Monster>()) {
      monster->GetPushed(position);
      hit.push_back(TraceName(object));
    }
  }
  TraceUse(TraceName(user.GetGameObject()), std::move(hit));
}

void Trap::LaunchPlayerRocket(Character& user) {
  _userName = TraceName(user.GetGameObject());
  bool aimed = AimAtNearestRival();
  if (MonsterController::Instance) {
    aimed = AimAtRoomMonster(user.Room()) || aimed;
    if (aimed) {
      float distance = glm::length(_flyingTarget->Position() - _startPosition);
      _flyingTime = distance * kFlightTimePerUnit;
      _flyingHeight = distance * kFlightHeightPerUnit;
    }
  }
  if (!aimed) AimAtCrater(user);
  Launch();
}

bool Trap::AimAtNearestRival() {
  Vec3 position = GetNode().Position();
  Character* nearest = nullptr;
  float nearestDistance = std::numeric_limits<float>::infinity();
  for (Character* rival : RivalCharacters()) {
    float distance = SquaredDistance(rival->GetNode().Position(), position);
    // Strictly nearer: a tie stays with the earlier rival.
    if (distance < nearestDistance) {
      nearest = rival;
      nearestDistance = distance;
    }
  }
  if (!nearest) return false;
  _flyingTarget = &nearest->GetNode();
  _targetCharacter = nearest;
  _startPosition = position;
  return true;
}

bool Trap::AimAtRoomMonster(std::int32_t room) {
  _startPosition = GetNode().Position();
  const std::vector<Ref<Monster>>* monsters = MonsterController::Instance->RoomMonsters(room);
  if (!monsters) return false;
  Monster* chosen = nullptr;
  float chosenDistance = 0;
  for (const auto& monster : *monsters) {
    if (!monster) continue;
    float distance = SquaredDistance(monster->GetNode().Position(), _startPosition);
    // The room's first monster is the choice to beat, knocked down or not; after it, one already
    // knocked down is passed over.
    bool replaces = !chosen || (distance < chosenDistance && monster->State != MonsterBehaviourType::Damaged);
    if (!replaces) continue;
    chosen = monster.Get();
    chosenDistance = distance;
  }
  if (!chosen) return false;
  _flyingTarget = &chosen->GetNode();
  _targetMonster = chosen;
  _targetCharacter = nullptr;
  return true;
}

void Trap::AimAtCrater(const Character& user) {
  _startPosition = GetNode().Position();
  // Two ground cells ahead of the user, along its heading, snapped to the nearest ground piece
  // still standing there; open ground is cut where it is.
  Vec3 ahead = _startPosition;
  float cell = 1;
  if (DestructibleTerrain* terrain = GetEngine().FindFirst<DestructibleTerrain>()) cell = terrain->BlockSize();
  Vec3 forward = user.GetNode().Forward();
  forward.y = 0;
  if (glm::length(forward) > 0) ahead = user.GetNode().Position() + glm::normalize(forward) * cell * kCraterCellsAhead;
  Vec3 point = ahead;
  float nearest = std::numeric_limits<float>::infinity();
  for (Collider* collider : GetEngine().Module<PhysicsWorld>().OverlapSphere(ahead, cell * kCraterCellsAhead)) {
    if (!collider->GetGameObject().CompareTag(tags::kTerrainHelpPart)) continue;
    Vec3 piece = collider->GetGameObject().GetNode().Position();
    float distance = SquaredDistance(piece, ahead);
    if (distance < nearest) {
      nearest = distance;
      point = piece;
    }
  }
  point.y = _startPosition.y;
  _craterPoint = point;
}

void Trap::LaunchEnemyRocket(Character& user) {
  _userName = TraceName(user.GetGameObject());
  Logger& log = GetEngine().Log();
  log.Log("Ракета начинает искать ближайшего врага");
  Vec3 position = GetNode().Position();
  const std::string& userName = user.GetGameObject().Name();
  Character* nearest = nullptr;
  float nearestDistance = 0;
  size_t nearestIndex = 0;
  std::vector<Character*> rivals = RivalCharacters();
  for (size_t i = 0; i < rivals.size(); ++i) {
    Character* rival = rivals[i];
    if (rival->GetGameObject().Name() == userName) continue;
    float distance = SquaredDistance(rival->GetNode().Position(), position);
    if (nearest && distance >= nearestDistance) continue;
    nearest = rival;
    nearestDistance = distance;
    nearestIndex = i;
  }
  if (nearest) {
    log.Log("Номер ближайшего врага: " + std::to_string(nearestIndex) + ", его имя " + nearest->GetGameObject().Name());
  }
  _startPosition = position;
  // A tie between the player and the rival goes to the rival; a rival alone in the race aims at
  // the player.
  Character* player = PlayerCharacter();
  bool playerNearer = player && nearest && SquaredDistance(player->GetNode().Position(), position) < nearestDistance;
  Character* target = nearest && rivals.size() != 1 && !playerNearer ? nearest : player;
  _flyingTarget = target ? &target->GetNode() : nullptr;
  _targetCharacter = target;
  Launch();
}

void Trap::Launch() {
  _lastAim = _startPosition;
  _isFlying = true;
  _flyingTimer = 0;
  if (_trailFx && !_trailFx->IsPlaying()) _trailFx->Play();
  if (SoundManager::Instance) SoundManager::Instance->BowReleaseAt(GetNode().Position());
  std::string target = _flyingTarget ? TraceName(_flyingTarget->GetGameObject()) : "crater";
  TraceEvent(*this, "rocket", {{"who", _userName}, {"target", target}});
}

void Trap::Update() {
  if (_isFlying) Fly();
}

Vec3 Trap::FlightEnd() {
  // The arc follows a moving target; one gone in flight leaves the rocket on its last course.
  if (_flyingTarget) _lastAim = _flyingTarget->Position() + Vec3(0, kRocketAimHeight, 0);
  return _craterPoint.value_or(_lastAim);
}

void Trap::Fly() {
  Vec3 end = FlightEnd();
  GetNode().SetPosition(Parabola(_startPosition, end, _flyingHeight, _flyingTimer / _flyingTime));
  if (_rocketTransform) _rocketTransform->LookAt(_flyingTarget ? _flyingTarget->Position() : end);
  _flyingTimer += GetEngine().GetTime().deltaTime;
  if (_flyingTimer >= _flyingTime) Land();
}

void Trap::Land() {
  _isFlying = false;
  if (_trailFx) _trailFx->Stop();
  // A rocket comes down like an arrow, only harder.
  if (SoundManager::Instance) SoundManager::Instance->BowHitAt(GetNode().Position());
  if (_usageFx) {
    _usageFx->Play();
    _usageFx->Detach();
  }
  Vec3 position = GetNode().Position();
  nlohmann::json hit = nlohmann::json::array();
  if (Character* character = _targetCharacter.Get()) {
    character->GetPushed(position);
    hit.push_back(TraceName(character->GetGameObject()));
  } else if (Monster* monster = _targetMonster.Get()) {
    monster->GetPushed(position);
    hit.push_back(TraceName(monster->GetGameObject()));
  }
  TraceUse(_userName, std::move(hit));
  SwitchBlastClipper(_boomClipper.Get(), kLongCut);
  if (_model) _model->SetActive(false);
}

void Trap::TraceUse(const std::string& userName, nlohmann::json hit) {
  TraceEvent(*this, "trap", {{"who", userName}, {"kind", EnumName(_type)}, {"hit", std::move(hit)}});
}

TC_REGISTER_COMPONENT(Trap);

}  // namespace tc
