// EnemyController: the rival director of a level with rivals — the rooms' wandering and door
// points, the rivals still in the race and the pickups of the scene. It sets the rivals going,
// answers their questions, wins the level for the player when the last rival is gone, and loses
// it the moment the player is shut in with no key left to reach.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class Booster;
class Enemy;
class Key;
class Trap;
class UpgradeTool;

class EnemyController : public Behaviour {
 public:
  static void Reflect(TypeBuilder<EnemyController>& t);

  // Absent in a level without rivals: test it before use.
  static inline RegisteredInstance<EnemyController> Instance;

  // The first touch of the level sets the rivals going, unless the level keeps them standing.
  void StartGame();
  // A random wandering point of room `n` (1 to 4); none for any other room.
  Node* GetTargetPoint(std::int32_t n);
  // A random point in front of the door out of room `n`; none for any other room.
  Node* GetDoorPoint(std::int32_t n);
  // Whether a door out of room `n` stands open already, whoever opened it.
  bool DoorOutOfRoomIsOpen(std::int32_t n) const;
  // The nearest of each kind to `position`, used or not; ties go to the earlier one.
  Key* GetKeyTarget(Vec3 position) const;
  Trap* GetTrapTarget(Vec3 position) const;
  Booster* GetBoosterTarget(Vec3 position) const;
  UpgradeTool* GetToolTarget(Vec3 position) const;
  // The nearest rival weaker than `e`, or the player when it is nearer and stronger than `e`.
  Enemy* GetAttackTarget(const Enemy& e) const;
  bool CheckEnemyIsMinimum(const Enemy& e) const;
  bool CheckEnemyIsMaximum(const Enemy& e) const;
  // The player handed its key in at a door and moved on to the next room.
  void PlayerMoveToNextRoom();
  // A rival died: the progress bar fills, and the last death wins the level.
  void EnemyDeath(Enemy& e);
  // A key changed hands or left play, a rival died, or a door opened or closed: once `settleTime`
  // has passed, the director looks whether the player still has a way on, and ends the level as
  // lost when it has none.
  void RaceChanged(float settleTime = 0);

  // The points in front of the door out of room `n` (none for a room without), for those that
  // follow the race (the board).
  const std::vector<Ref<Node>>& RoomDoors(std::int32_t n) const;

  std::vector<Ref<Node>> FirstRoomTargets;
  std::vector<Ref<Node>> FirstDoors;
  std::vector<Ref<Node>> SecondRoomTargets;
  std::vector<Ref<Node>> SecondDoors;
  std::vector<Ref<Node>> ThirdRoomTargets;
  std::vector<Ref<Node>> ThirdDoors;
  std::vector<Ref<Node>> FourthRoomTargets;
  std::vector<Ref<Node>> FourthDoors;
  // In the order the scene reports them; this order settles every tie.
  std::vector<Ref<Enemy>> Enemies;
  std::vector<Ref<Trap>> Traps;
  std::vector<Ref<Booster>> Boosters;
  std::vector<Ref<UpgradeTool>> Tools;
  // The keys still on the ground.
  std::vector<Ref<Key>> Keys;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The player, shut in without a key to reach, loses the level.
  void LookForThePlayersWayOn();
  Node* RandomPointOf(const std::vector<Ref<Node>>* points);
  const std::vector<Ref<Node>>* TargetsOf(std::int32_t n) const;
  const std::vector<Ref<Node>>* DoorsOf(std::int32_t n) const;

  float totalEnemyCount = 0;
  bool _wayOnLookDue = false;
  // Game time at which the look is due: changes settle first.
  double _wayOnLookAt = 0;
};

}  // namespace tc
