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
#include "game/actors/key_carrier.h"
#include "game/core/enumerations.h"

namespace tc {

class Animator;
class Collider;
class NavAgent;
class ParticleSystem;
class PlayerLevel;
class RuntimeCircleClipper;
class SkinnedMeshRenderer;

class Enemy : public KeyCarrier {
 public:
  static void Reflect(TypeBuilder<Enemy>& t);

  // A rival moves only when its director sets it going: a scene without one leaves it standing.
  std::string CheckScene(const SceneContents& scene) const;

  // The director sets the bot going when play starts.
  void StartGame();
  // Heads for a point of its room: a door point while it carries a key, else a wandering point.
  void SetTarget();
  // Heads for a wandering point of its room even with a key (a door just let it through).
  virtual void SetRandomPointTarget();
  // The player entered the next room: without a key, run for the nearest one.
  void RunToKey();

  std::int32_t Level() const { return _level; }
  // Shows the number and sizes the model and the clipper; neither clamped nor guarded.
  void SetLevel(std::int32_t value);
  std::int32_t ToolLevel() const { return _toolLevel; }
  // Grows the tool a little on every set.
  void SetToolLevel(std::int32_t value);
  void ShowTutorialArrow();
  void HideTutorialArrow();
  // Only a living rival opens doors, takes keys, sets off traps and fights, and only while the level is
  // undecided: once it is won or lost the world holds still.
  bool CanAct() const;
  // The one way into another room: the count and its trace line.
  void EnterRoom(std::int32_t room);
  // Dresses the body in skin `n` (wrapping around the list).
  void SetSkin(std::int32_t n);

  // Its tool touched another bot: the stronger one pushes and takes the key; equals part.
  virtual void FightWithEnemy(Enemy* e);
  // Its tool touched the player, or the player's tool touched a stronger bot. Ties go to the player.
  virtual void FightWithPlayer();
  // Knocked 2.1 away from `sourcePos` and out of action for a while; a push in progress is not
  // renewed. `by` is the character that pushed, when one did.
  virtual void GetPushed(Vec3 sourcePos, const GameObject* by = nullptr);
  // A trap costs `damage` levels, not below 0; at 0 the bot dies.
  void GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos);
  // An archer's arrow costs `damage` levels as a trap does; a death by it is put down to the arrow.
  void GetShot(std::int32_t damage, Vec3 where);
  // Dies once; returns the level it died at (0 after lethal damage), or 0 when already dead.
  std::int32_t Death(Vec3 deathPos);
  // Hooks a scene may bind; they do nothing.
  void StopFight() {}
  void ShowUpgradeFX() {}

  void OnTriggerEnter(Collider& other) override;

  bool IsPushed() const { return _isPushed; }
  Node* CurrentNavigationTarget() const { return _currentNavigationTarget.Get(); }

  // The speed factor of the moment; lowered while digging.
  float MoveSpeedKoef = 1;
  // The base factor while digging, before the tool level's share.
  float SlowMoveKoef = 0.5f;
  States State = States::Idle;
  bool IsAlive = true;
  // Counted from 1; a door that lets the bot through raises it.
  std::int32_t CurrentRoomNumber = 1;
  // The name the player knows it by, from the race board; empty until the board names it.
  std::string Nickname;
  // A label a scene may set; nothing reads it.
  EnemyBehaviourTypes Type = EnemyBehaviourTypes::Idle;

 protected:
  void Start() override;
  void Update() override;
  static std::string DirectorProblem(bool hasDirector);

  // Kept reachable for stand-ins in tests of other characters.
  std::int32_t _level = 0;
  // What last took levels away ("trap" or "arrow"): the cause of a death by damage.
  const char* _damageCause = "trap";

 private:
  // Damage of either kind, put down to `cause`: levels off, death at 0.
  void LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause);
  // Contact steps, each tested on every contact.
  void CutGround(GameObject& piece);
  void CollectKey(GameObject& collider);
  void UseTrap(GameObject& collider);
  void UseBooster(GameObject& collider);
  void PassDoor(GameObject& collider);
  void TakeCrown(GameObject& collider);

  // One step of the re-targeting cycle.
  void UpdatePositionToTarget();
  void DisablePushedCondition();
  // Heads for `point` when the agent can; otherwise retries `retry` a cycle later.
  void GoTo(Node* point, void (Enemy::*retry)(), std::string_view retryName);

  GameObject* CurrentTool() const;
  Animator* CurrentToolAnimator() const;
  ParticleSystem* CurrentToolFx() const;
  void SetCurrentToolAnimatorEnabled(bool enabled);
  void SetAgentEnabled(bool enabled);
  bool AgentOnMesh() const;
  void SetAgentSpeed(float speed);
  void SetAnimatorBool(std::string_view name, bool value);
  bool AnimatorBool(std::string_view name) const;

  // Scene settings.
  std::int32_t _startLevel = 1;
  Ref<NavAgent> _agent;
  Ref<Node> _model;
  Ref<Animator> _animator;
  Ref<Node> _crownHeadPoint;
  Ref<Collider> _lifeCollider;
  Ref<Collider> _attackTriggerCollider;
  Ref<PlayerLevel> _levelInfo;
  Ref<RuntimeCircleClipper> _clipper;
  // One per ground kind, indexed by the level's terrain type.
  std::vector<Ref<GameObject>> _tools;
  std::vector<Ref<Animator>> _toolsAnimators;
  std::vector<Ref<ParticleSystem>> _toolsFx;
  Ref<SkinnedMeshRenderer> _skinMesh;
  std::vector<SharedMaterial> _skinMaterials;
  Ref<GameObject> _tutorialArrow;

  // Running state.
  Ref<Node> _currentNavigationTarget;
  RoutineHandle _scaleUpCoroutine;
  RoutineHandle _scaleDownCoroutine;
  // Arrival is tested on the squared distance: 4 means within 2 units.
  float _closeDistance = 4;
  float _updateTargetTime = 0.3f;
  float _defaultNavSpeed = 0;
  double _lastCutTime = 0;
  float _defaultClipperRadius = 0;
  float _pushedDelay = 1;
  float _moveKeySpeedKoef = 1;
  std::int32_t _toolLevel = 0;
  bool _isPushed = false;
  Vec3 _defaultScale{1};
};

}  // namespace tc
