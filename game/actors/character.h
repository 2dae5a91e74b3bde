// Character: what the player and every rival are alike to the world — a level and a tool level, a
// key it may carry, the room it is in, and the ways it is hurt, pushed and killed. World objects
// speak to this part only. A change of room, a death, a key taken or dropped each happen in one
// function that also writes its trace line, so the trace and the state never disagree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "game/core/enumerations.h"

namespace tc {

class Animator;
class Collider;
class Door;
class GameObject;
class Key;
class ParticleSystem;
class PlayerLevel;
class RuntimeCircleClipper;

// The player is singled out where a rule of the game says so; every other character is a rival.
enum class CharacterKind { Player, Rival };

// How a kind of character moves when it is pushed and how fast its tool level lets it dig.
struct CharacterTuning {
  CharacterKind kind = CharacterKind::Rival;
  float pushDistance = 0;
  float pushTime = 0;
  // Each half of the model's swell on a push.
  float pushSwellTime = 0;
  float cutSpeedPerToolLevel = 0;
  // At level 0 (fatal damage) only the badge changes; otherwise the model and clipper shrink too.
  bool keepsSizeAtLevelZero = false;
};

class Character : public Behaviour {
 public:
  explicit Character(const CharacterTuning& tuning) : _tuning(tuning) {}

  bool IsPlayer() const { return _tuning.kind == CharacterKind::Player; }

  std::int32_t Level() const { return _level; }
  // Shows the number and sizes the model and the clipper (not at 0, for a kind that keeps its
  // size there).
  void SetLevel(std::int32_t value);
  std::int32_t ToolLevel() const { return _toolLevel; }
  // Raises the digging speed, with a short swell of the tool.
  void SetToolLevel(std::int32_t value);

  // Only the living open doors, take keys, set off traps and fight, and only while the level is
  // undecided: once it is won or lost the world holds still.
  bool CanAct() const;
  bool IsPushed() const { return _isPushed; }

  // Counted from 1.
  std::int32_t Room() const { return _room; }
  // The one way into another room: the count, its trace line, and what the character does there.
  void EnterRoom(std::int32_t room);

  // A trap costs `damage` levels (not below 0); at 0 the character dies. Every kind costs the same.
  void GetDamage(TrapTypes damageType, std::int32_t damage, Vec3 damagePos);
  // An archer's arrow costs `damage` levels as a trap does; a death by it is put down to the arrow.
  void GetShot(std::int32_t damage, Vec3 where);
  // Knocked away from `sourcePos` and out of action for a while; a push in progress is neither
  // renewed nor extended. `by` is the character that pushed, when one did.
  void GetPushed(Vec3 sourcePos, const GameObject* by = nullptr);
  // Dies once, where it stands or was hit.
  virtual void Death(Vec3 deathPos) = 0;

  // What it touched: the ground it digs, keys, traps, boosters, doors and the crown, one step per
  // tag.
  void OnTriggerEnter(Collider& other) final;

  // The body that moves, is pushed and is aimed at.
  virtual Node& Body() const { return GetNode(); }

  // The carried key's model, for the door.
  Node* GetKeyTransform() const { return _keyObject.Get(); }
  // Holds a key in hand: one handed in at a door is in its keyhole until the closing trigger
  // clears `HasKey`, and no fight can take it from there.
  bool CarriesKey() const { return HasKey && _keyObject && _keyObject->Parent() == _keyParent.Get(); }

  // Carries a key, in hand or in the keyhole of the door it is opening.
  bool HasKey = false;
  bool IsAlive = true;
  // The speed factor of the moment; lowered while digging.
  float MoveSpeedKoef = 1;
  // The base factor while digging, before the tool level's share.
  float SlowMoveKoef = 0.5f;
  States State = States::Idle;

 protected:
  // Reads the model's and the clipper's sizes at level 1.
  void Start() override;

  // What follows a change of room for this kind of character.
  virtual void OnEnteredRoom() {}
  // What follows a push for this kind of character, before it is knocked back.
  virtual void OnPushed(const GameObject* by) = 0;
  // The push has run its course.
  virtual void DisablePushedCondition() = 0;
  // Levels were lost and the character lives on, or just died.
  virtual void OnLostLevels() {}
  // The model has its size for a new level of 1 or more.
  virtual void OnSizedToLevel() {}

  // Contact steps of each kind's own.
  virtual void BumpIntoEnemyBody() {}
  virtual void CutGround(GameObject& piece) = 0;
  virtual void CollectKey(GameObject& collider) { TakeKey(collider); }
  virtual void PassDoor(GameObject& collider) = 0;
  virtual void TakeCrown(GameObject& collider) = 0;

  // Picks up the key whose collect trigger is `collider`.
  void TakeKey(GameObject& collider);
  // Digging: the time of the last cut and the slowed speed.
  void StartCutting();
  bool CutWithin(double spell) const;
  // The door this character opened keeps its key, and closes behind it.
  void HandInKeyAt(Door& door);
  // The crown of the stand `collider` belongs to, carried to the head; false when someone else
  // took it already.
  bool CarryCrown(GameObject& collider);

  // After a fight won against `loser`: the trace line, its key, and the push.
  void PushAway(Character& loser);
  // The dead carry nothing: a key in hand falls where the body lies, for anyone to take; one
  // already in a keyhole stays there.
  void DropKey();
  // The door this carrier opened keeps its key: nothing is carried any more.
  void KeyHandedIn();

  // Slides the body away from `from`, horizontally, by `distance` over `time`.
  void KnockBack(Vec3 from, float distance, float time);

  GameObject* CurrentTool() const;
  Animator* CurrentToolAnimator() const;
  ParticleSystem* CurrentToolFx() const;
  void SetCurrentToolAnimatorEnabled(bool enabled);
  void SetAnimatorBool(std::string_view name, bool value);
  bool AnimatorBool(std::string_view name) const;
  // Picks one of the fall animations at random.
  void FallDown();

  // Scene settings.
  std::int32_t _startLevel = 1;
  Ref<Node> _model;
  Ref<Animator> _animator;
  Ref<Node> _keyParent;
  Ref<Node> _crownHeadPoint;
  Ref<PlayerLevel> _levelInfo;
  Ref<RuntimeCircleClipper> _clipper;
  // One per ground kind, indexed by the level's terrain type.
  std::vector<Ref<GameObject>> _tools;
  std::vector<Ref<Animator>> _toolsAnimators;
  std::vector<Ref<ParticleSystem>> _toolsFx;
  float _pushedDelay = 1;
  std::int32_t _room = 1;

  // Running state.
  std::int32_t _level = 0;
  // What last took levels away ("trap" or "arrow"): the cause of a death by damage.
  const char* _damageCause = "trap";
  float _defaultClipperRadius = 0;
  bool _isPushed = false;
  Ref<Node> _keyObject;

 private:
  // Contact steps both kinds share: each touched collider is retagged "Untagged" first, so a
  // second character touching it in the same step passes it by.
  void UseTrap(GameObject& collider);
  void UseBooster(GameObject& collider);
  // Damage of either kind, put down to `cause`: levels off, death at 0.
  void LoseLevels(std::int32_t damage, Vec3 damagePos, const char* cause);
  // After a fight won against `loser`: the key in its hand comes to this one, or, when this hand
  // is full, falls to the ground where the loser stood.
  void WinKeyFrom(Character& loser);
  // Carries `model` (of `key`, when it has one) under the key holder.
  void Hold(Node* model, Key* key);
  // Forgets the key without saying where it went.
  void LetGo();

  const CharacterTuning& _tuning;
  std::int32_t _toolLevel = 0;
  double _lastCutTime = 0;
  Vec3 _defaultScale{1};
  RoutineHandle _scaleUpCoroutine;
  RoutineHandle _scaleDownCoroutine;
  Ref<Key> _carriedKey;
  RoutineHandle _carryMove;
  RoutineHandle _carryTurn;
};

}  // namespace tc
