// UpgradeTool: a tool on a pedestal, standing free in the level; the first player or rival to
// touch it digs faster from then on.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class Animator;
class Collider;
class ParticleSystem;

class UpgradeTool : public Behaviour {
 public:
  static void Reflect(TypeBuilder<UpgradeTool>& t);

  void OnTriggerEnter(Collider& other) override;

  // Not yet taken.
  bool IsAlive = true;

 protected:
  void Start() override;

 private:
  Ref<GameObject> _model;
  // One per ground kind, by its number: only the level's own shows.
  std::vector<Ref<GameObject>> _toolsModels;
  Ref<Collider> _takeCollider;
  Ref<Animator> _animator;
  Ref<GameObject> _idleFx;
  Ref<ParticleSystem> _usageFx;
};

}  // namespace tc
