// Player: the character under the player's control — movement under the touch joystick, the
// digging tool shown while it cuts, its contacts with the world, fights, damage, push and death,
// and its level with the size, reach and camera distance that follow from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/actors/downfall.h"
#include "game/actors/key_carrier.h"
#include "game/core/enumerations.h"
#include "game/core/registered_instance.h"

namespace tc {

class Animator;
class Enemy;
class ParticleSystem;
class PlayerLevel;
class Rigidbody;
class RuntimeCircleClipper;

class Player : public KeyCarrier {
 public:
  static void Reflect(TypeBuilder<Player>& t);

  static inline RegisteredInstance<Player> Instance;

  // Every touch-down.
  virtual void StartMovePlayer();
  // Every physics step while steering during play: heads toward the finger's displacement
  // (screen x to world x, screen y to world z) at the speed of the moment.
  virtual void MovePlayer(Vec3 delta);
  // The finger lifts, or the level ends; the body coasts to rest on its own drag.
  virtual void FinishMovePlayer();
  // Sets the rivals going, when the level has any.
  void StartGame();

  std::int32_t Level() const { return _level; }
  // Shows the number; from 1 up it also sizes the model, the clipper and the camera distance.
  void SetLevel(std::int32_t value);
  std::int32_t ToolLevel() const { return _toolLevel; }
  // Raises the cutting speed, with a short swell of the tool.
  void SetToolLevel(std::int32_t value);
  // Only the living player opens doors, takes keys, sets off traps and fights, and only while the level is
  // undecided: once it is won or lost the world holds still.
  bool CanAct() const;

  // A fight with `enemy`: the higher level pushes the other and takes its key; a tie goes to
  // the player.
  void FightWithEnemy(Enemy* enemy);
  // A trap used by a rival costs `damage` levels (not below 0); at 0 the player dies.
  void GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos);
  // An archer's arrow costs `damage` levels as a trap does; a death by it is put down to the arrow.
  void GetShot(std::int32_t damage, Vec3 where);
  // Knocked away from `sourcePos`; the player dies half a second later. Only the first counts.
  // `by` is the character that pushed, when one did.
  void GetPushed(Vec3 sourcePos, const GameObject* by = nullptr);

  void OnTriggerEnter(Collider& other) override;

  bool IsPushed() const { return _isPushed; }
  bool IsMoving() const { return _isMoving; }
  bool IsToolShowed() const { return _isToolShowed; }
  float TargetAngleY() const { return _targetAngleY; }
  // What ended the player, once dead.
  const Downfall& GetDownfall() const { return _downfall; }

  Ref<Rigidbody> _rigidbody;
  // The speed multiplier of the moment; lowered while cutting.
  float MoveSpeedKoef = 1;
  // The base multiplier while cutting, before the tool level's share.
  float SlowMoveKoef = 0.5f;
  States State = States::Idle;
  bool IsAlive = true;
  // Counted from 1; one more for every key handed in at a door.
  std::int32_t RoomNumber = 1;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Damage of either kind, put down to `cause`: levels off, death at 0, a light pulse and shake.
  void LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause);
  // Contact steps, each tested on every contact.
  void BumpIntoEnemyBody();
  void CutGround(GameObject& piece);
  void CollectKey(GameObject& collider);
  void UseTrap(GameObject& collider);
  void UseBooster(GameObject& collider);
  void HandInKey(GameObject& collider);
  void TakeCrown(GameObject& collider);
  // Moves the count on to `room`, with its trace line, and tells the directors.
  void EnterRoom(std::int32_t room);

  void CheckToDisableFightMode();
  void DisablePushedCondition();
  void Death(Vec3 deathPos);

  void ShowTool();
  void HideTool();
  // The tool pops out (effect, animator, scale) or pops and vanishes.
  void PopTool(bool show);
  // Slides the body away from `from`, horizontally, by `distance` over `time`.
  void KnockBack(Vec3 from, float distance, float time);

  GameObject* CurrentTool() const;
  Animator* CurrentToolAnimator() const;
  ParticleSystem* CurrentToolFx() const;
  void SetCurrentToolAnimatorEnabled(bool enabled);
  Node& Body() const;
  void SetAnimatorBool(std::string_view name, bool value);
  void SetClipperRadius(float radius);

  // Scene settings.
  float _movementSpeed = 0;
  Ref<Node> _playerPointer;
  Ref<Node> _model;
  Ref<Node> _crownHeadPoint;
  Ref<Animator> _animator;
  Ref<PlayerLevel> _levelInfo;
  Ref<RuntimeCircleClipper> _clipper;
  // One per ground kind, indexed by the level's terrain type.
  std::vector<Ref<GameObject>> _tools;
  std::vector<Ref<Animator>> _toolsAnimators;
  std::vector<Ref<ParticleSystem>> _toolsFx;

  // Running state.
  RoutineHandle _scaleUpCoroutine;
  RoutineHandle _scaleDownCoroutine;
  float _defaultClipperRadius = 0;
  float _pushedDelay = 0.5f;
  // The level the player begins at: 1 unless a level sets it.
  std::int32_t _startLevel = 1;
  std::int32_t _level = 0;
  // What last took levels away ("trap" or "arrow"): the cause of a death by damage.
  const char* _damageCause = "trap";
  std::int32_t _toolLevel = 0;
  bool _isPushed = false;
  Vec3 _defaultScale{1};
  Vec3 _defaultToolScale{1};
  float _targetAngleY = 0;
  float _rotateSpeedKoef = 0.3f;
  double _lastCutTime = 0;
  bool _isToolShowed = false;
  bool _isToolHided = false;
  bool _isMoving = false;
  Downfall _downfall;
  // Who pushed, when a character did: the lose screen names it.
  Ref<const GameObject> _pusher;
};

}  // namespace tc
