// Enemy: a rival bot racing the player for keys, doors and the crown — it wanders the points its
// director hands out for its room, digs through the ground it meets, takes what it touches, and
// fights by level: the stronger pushes the weaker away and takes its key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "game/actors/character.h"
#include "game/core/enumerations.h"

namespace tc {

class Collider;
class EnemyController;
class NavAgent;
class SkinnedMeshRenderer;

class Enemy : public Character {
 public:
  static void Reflect(TypeBuilder<Enemy>& t);

  Enemy();

  // A rival moves only when its director sets it going: a scene without one leaves it standing.
  std::string CheckScene(const SceneContents& scene) const;

  // The director sets the bot going when play starts.
  void StartGame();
  // Heads for a point of its room: a door point while it carries a key, else a wandering point.
  void SetTarget();
  // Heads for a wandering point of its room even with a key (a door just let it through).
  void SetRandomPointTarget();
  // The player entered the next room: without a key, run for the nearest one.
  void RunToKey();

  void ShowTutorialArrow();
  void HideTutorialArrow();
  // Dresses the body in skin `n` (wrapping around the list).
  void SetSkin(std::int32_t n);

  // Its tool touched another bot: the stronger one pushes and takes the key; equals part.
  void FightWithEnemy(Enemy* e);
  // Its tool touched the player, or the player's tool touched a stronger bot. Ties go to the player.
  void FightWithPlayer();
  // Out of the race for good; its director hears of it.
  void Death(Vec3 deathPos) override;
  // Hooks a scene may bind; they do nothing.
  void StopFight() {}
  void ShowUpgradeFX() {}

  Node* CurrentNavigationTarget() const { return _currentNavigationTarget.Get(); }

  // The name the player knows it by, from the race board; empty until the board names it.
  std::string Nickname;
  // A label a scene may set; nothing reads it.
  EnemyBehaviourTypes Type = EnemyBehaviourTypes::Idle;

 protected:
  void Start() override;
  void Update() override;
  static std::string DirectorProblem(bool hasDirector);
  // Through a door, a rival wanders the new room's points, not the one it left.
  void OnEnteredRoom() override;
  // Out of action: no agent, no tool.
  void OnPushed(const GameObject* by) override;
  // Back in action.
  void DisablePushedCondition() override;

 private:
  void CutGround(GameObject& piece) override;
  // Slows to its usual pace with the key in hand.
  void CollectKey(GameObject& collider) override;
  // Hands its key in at the door it opened; through any door it is in the next room.
  void PassDoor(GameObject& collider) override;
  // The crown loses the level for the player.
  void TakeCrown(GameObject& collider) override;

  // Where a rival carrying a key heads: the door out of its room, or on through it when open.
  Node* KeyHolderTarget(EnemyController& director);
  // One step of the re-targeting cycle.
  void UpdatePositionToTarget();
  // Heads for `point` when the agent can; otherwise retries `retry` a cycle later.
  void GoTo(Node* point, void (Enemy::*retry)(), std::string_view retryName);

  void SetAgentEnabled(bool enabled);
  bool AgentOnMesh() const;
  void SetAgentSpeed(float speed);

  // Scene settings.
  Ref<NavAgent> _agent;
  Ref<Collider> _lifeCollider;
  Ref<Collider> _attackTriggerCollider;
  Ref<SkinnedMeshRenderer> _skinMesh;
  std::vector<SharedMaterial> _skinMaterials;
  Ref<GameObject> _tutorialArrow;

  // Running state.
  Ref<Node> _currentNavigationTarget;
  // Arrival is tested on the squared distance: 4 means within 2 units.
  float _closeDistance = 4;
  float _updateTargetTime = 0.3f;
  float _defaultNavSpeed = 0;
  float _moveKeySpeedKoef = 1;
};

}  // namespace tc
