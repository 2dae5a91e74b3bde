// Monster: a room monster — it taunts the player, hunts it through the ground over the navigation
// mesh and knocks it back; it cannot be beaten, only knocked down for a while by bombs and rockets.
// Its cycle (taunt, hunt, attack, a pause) runs on named delayed calls, each checking its own guard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "game/core/enumerations.h"

namespace tc {

class Animator;
class NavAgent;
class ParticleSystem;
class RuntimeCircleClipper;

class Monster : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Monster>& t);

  // Its room's turn has come (the director), or its pause or its knock-down is over: it taunts,
  // then hunts. Only an idle monster starts.
  void StartRunToPlayer();
  void RunToPlayerAfterTaunt();
  // Every `_updateTargetTime` while hunting: takes a fresh point near the player when it is close
  // to its own or far from it.
  void CheckTargetDestination();
  // It touched the player while hunting: the blow lands 0.6 s later.
  void AttackPlayer();
  void MakeDamageToPlayer();
  void IdleAfterAttack();
  // A bomb or rocket went off at `sourcePos`: it is knocked away and stays down for a while;
  // every further hit while down restarts that while.
  void GetPushed(Vec3 sourcePos);
  void ReviveAfterDamage();
  // The player left its room: it drops, for good.
  void StopPlay();
  // Monsters have one look; kept for scenes that call it.
  void SetSkin(int n);

  void OnTriggerEnter(Collider& other) override;

  // A monster goes for the player: a scene without one leaves it idle.
  std::string CheckScene(const SceneContents& scene) const;

  Vec3 CurrentNavigationTargetPosition() const { return _currentNavigationTargetPosition; }
  float PushedDelay() const { return _pushedDelay; }
  // Game time of the latest bomb or rocket that hit it, down already or not; below 0 when none has.
  double LastKnockDownTime() const { return _lastKnockDownTime; }

  // 1 until its first help piece, `SlowMoveKoef` from then on.
  float MoveSpeedKoef = 1;
  float SlowMoveKoef = 0.5f;
  // The room (1 to 4) it belongs to.
  std::int32_t CurrentRoomNumber = 1;
  MonsterBehaviourType State = MonsterBehaviourType::Idle;

 protected:
  void Start() override;

 private:
  // Heading only, over a moment, toward the player.
  void TurnToFacePlayer();
  // A point within 2 units of the player, in x and in z.
  void AimAtPlayer();
  void KnockBack(Vec3 sourcePos);
  void CutGround(GameObject& piece);
  void SetAgentOn(bool on);
  void SetAnimatorBool(std::string_view name, bool value);
  static std::string PlayerProblem(bool hasPlayer);
  // Whether the scene gave it a player to go for; said once, then every step needing one is skipped.
  bool HasPlayer();
  void TraceState(std::string_view state);

  // Scene settings.
  Ref<NavAgent> _agent;
  Ref<Node> _model;
  Ref<Animator> _animator;
  Ref<RuntimeCircleClipper> _clipper;
  Ref<ParticleSystem> _fxDamageImpact;
  // Squared distances: within 4 units of its point it takes a new one; beyond about 15.8 it
  // follows the player's current position.
  float _closeDistance = 16;
  float _farDistance = 250;
  float _updateTargetTime = 0.3f;
  float _pushedDelay = 5;
  float _moveKeySpeedKoef = 1;

  // Running state.
  Vec3 _currentNavigationTargetPosition{0};
  float _defaultNavSpeed = 0;
  double _lastPushedTime = 0;
  double _lastKnockDownTime = -1;
  Vec3 _defaultScale{1};
  bool _reportedMissingPlayer = false;
};

}  // namespace tc
