// Booster: a pickup buried in the ground that adds its levels to whoever takes it. Digging up to
// it uncovers it; touching its collect collider takes it, uncovered or not.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Collider;
class Character;
class ParticleSystem;

class Booster : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Booster>& t);

  // `user` touched its collect collider (already retagged "Untagged"): it gains the levels.
  void UsingBy(Character& user);

  // Uncovers the booster at the first touch of the player or a rival.
  void OnTriggerEnter(Collider& other) override;

  std::int32_t Health() const { return _health; }
  // The collect collider's place while the booster waits to be taken; null once it is.
  Node* CollectPoint() const;

  // Still buried.
  bool IsAlive = true;

 private:
  std::int32_t _health = 2;
  Ref<GameObject> _model;
  Ref<GameObject> _clipper;
  Ref<GameObject> _hiderMesh;
  Ref<Collider> _openCollider;
  Ref<Collider> _collectCollider;
  Ref<GameObject> _tutorialArrow;
  Ref<GameObject> _idleFx;
  Ref<ParticleSystem> _usageFx;
};

}  // namespace tc
