// Player: the character under the player's control — movement under the touch joystick, the
// digging tool shown while it cuts, its contacts with the world, fights, damage, push and death,
// and its level with the size, reach and camera distance that follow from it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "game/actors/character.h"
#include "game/actors/downfall.h"
#include "game/core/enumerations.h"
#include "game/core/registered_instance.h"

namespace tc {

class Enemy;
class Rigidbody;

class Player : public Character {
 public:
  static void Reflect(TypeBuilder<Player>& t);

  Player();

  static inline RegisteredInstance<Player> Instance;

  // Every touch-down.
  void StartMovePlayer();
  // Every physics step while steering during play: heads toward the finger's displacement
  // (screen x to world x, screen y to world z) at the speed of the moment.
  void MovePlayer(Vec3 delta);
  // The finger lifts, or the level ends; the body coasts to rest on its own drag.
  void FinishMovePlayer();
  // Sets the rivals going, when the level has any.
  void StartGame();

  // A fight with `enemy`: the higher level pushes the other and takes its key; a tie goes to
  // the player.
  void FightWithEnemy(Enemy* enemy);
  // The player dies: the level is lost.
  void Death(Vec3 deathPos) override;
  Node& Body() const override;

  bool IsMoving() const { return _isMoving; }
  bool IsToolShowed() const { return _isToolShowed; }
  float TargetAngleY() const { return _targetAngleY; }
  // What ended the player, once dead.
  const Downfall& GetDownfall() const { return _downfall; }

  Ref<Rigidbody> _rigidbody;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // The directors wake the room the player came into and put the one behind it to sleep.
  void OnEnteredRoom() override;
  // Pushed at most once; the only way on is death, half a second later.
  void OnPushed(const GameObject* by) override;
  void DisablePushedCondition() override;
  // A light pulse and a shake.
  void OnLostLevels() override;
  // The camera keeps the bigger body in view.
  void OnSizedToLevel() override;

 private:
  // Its tool readies for the fight.
  void BumpIntoEnemyBody() override;
  void CutGround(GameObject& piece) override;
  // Hands its key in at the door it opened, and counts the room beyond.
  void PassDoor(GameObject& collider) override;
  // The crown wins the level.
  void TakeCrown(GameObject& collider) override;

  void CheckToDisableFightMode();

  void ShowTool();
  void HideTool();
  // The tool pops out (effect, animator, scale) or pops and vanishes.
  void PopTool(bool show);
  void SetClipperRadius(float radius);

  // Scene settings.
  float _movementSpeed = 0;
  Ref<Node> _playerPointer;

  // Running state.
  Vec3 _defaultToolScale{1};
  float _targetAngleY = 0;
  float _rotateSpeedKoef = 0.3f;
  bool _isToolShowed = false;
  bool _isToolHided = false;
  bool _isMoving = false;
  Downfall _downfall;
  // Who pushed, when a character did: the lose screen names it.
  Ref<const GameObject> _pusher;
};

}  // namespace tc
