// Trap: a frost, light, bomb or rocket trap buried in the ground. Digging up to it uncovers it;
// the character that then touches its collect collider uses it against the others.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/core/enumerations.h"

namespace tc {

class Character;
class Collider;
class GameObject;
class Monster;
class ParticleSystem;

class Trap : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Trap>& t);

  // `user` touched its collect collider (already retagged "Untagged") and turns the trap on the
  // others.
  void UsingBy(Character& user);

  // Uncovers the trap at the first touch of a character.
  void OnTriggerEnter(Collider& other) override;

  TrapTypes Type() const { return _type; }
  std::int32_t Damage() const { return _damage; }
  std::int32_t Radius() const { return _radius; }
  bool IsFlying() const { return _isFlying; }
  float FlyingTime() const { return _flyingTime; }
  float FlyingHeight() const { return _flyingHeight; }
  Node* FlyingTarget() const { return _flyingTarget.Get(); }
  // The player or rival the rocket flies at, if any.
  Character* TargetCharacter() const { return _targetCharacter.Get(); }
  Monster* TargetMonster() const { return _targetMonster.Get(); }
  // The collect collider's place while the trap waits to be used; null once it is.
  Node* CollectPoint() const;
  // Where a rocket without a character to aim at cuts its crater.
  std::optional<Vec3> CraterPoint() const { return _craterPoint; }

  // Still buried: not yet uncovered.
  bool IsAlive = true;

 protected:
  void Update() override;

 private:
  // Every collider that touches the blast sphere, triggers included; kept in hitColliders.
  void QueryBlast();
  // The usage effect plays where the trap stands and stays there; the model goes.
  void GoOff();
  // Frost and light: the levels they cost everyone in the blast except the user.
  void DamageInBlast(Character& user);
  // Everyone in the blast but the user is knocked away.
  void Bomb(Character& user);
  void SwitchBlastClipper(GameObject* clipper, float offAfter);

  // Rockets: choose the target, then fly every frame until landing.
  void LaunchPlayerRocket(Character& user);
  void LaunchEnemyRocket(Character& user);
  bool AimAtNearestRival();
  bool AimAtRoomMonster(std::int32_t room);
  void AimAtCrater(const Character& user);
  void Launch();
  void Fly();
  void Land();
  Vec3 FlightEnd();

  // The trap went off (a rocket: it landed), with the names of whoever it hit.
  void TraceUse(const std::string& userName, nlohmann::json hit);

  // Scene settings.
  TrapTypes _type = TrapTypes::Frost;
  std::int32_t _damage = 1;
  std::int32_t _radius = 3;
  Ref<GameObject> _clipper;
  Ref<GameObject> _boomClipper;
  Ref<GameObject> _model;
  Ref<GameObject> _tutorialArrow;
  Ref<GameObject> _hiderMesh;
  Ref<Collider> _openCollider;
  Ref<Collider> _collectCollider;
  Ref<Node> _rocketTransform;
  Ref<ParticleSystem> _idleFx;
  Ref<ParticleSystem> _trailFx;
  Ref<ParticleSystem> _usageFx;

  // Running state.
  Ref<Node> _flyingTarget;
  // A rocket whose target is gone by then lands on nobody.
  Ref<Character> _targetCharacter;
  Ref<Monster> _targetMonster;
  // Who launched the rocket, for the trace: it may be gone by the time the rocket lands.
  std::string _userName;
  std::optional<Vec3> _craterPoint;
  Vec3 _startPosition{0};
  Vec3 _lastAim{0};
  std::vector<Collider*> hitColliders;
  float _flyingTime = 1.5f;
  float _flyingTimer = 0;
  float _flyingHeight = 4;
  bool _isFlying = false;
};

}  // namespace tc
