// Key and Door: a key buried in the ground that the first character without one carries away,
// and the door between two rooms that a carrier opens with it and closes behind itself.
#pragma once

#include <cstdint>

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"

namespace tc {

class Character;
class Collider;
class NavObstacle;
class ParticleSystem;

class Key : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Key>& t);

  // A character without a key touched the collect trigger: the key stops being a pickup and hands
  // over its model, which the caller carries.
  Node* KeyWasCollected();
  // Its carrier let go of it at `where`: the model falls to the ground there and, once it lies
  // still, anyone may take it again.
  void KeyWasDropped(Vec3 where);

  // Uncovers the key when a character digs up to it (the opening trigger is on this object).
  void OnTriggerEnter(Collider& other) override;

  // Whether a character may still take it: uncovered or not, nobody has carried it off.
  bool CanBeTaken() const;

  // Still buried.
  bool IsAlive = true;

 protected:
  void Awake() override;

 private:
  // A dropped key that has come to rest is a pickup again.
  void LieOnTheGround();

  Ref<GameObject> _clipper;
  Ref<GameObject> _model;
  Ref<GameObject> _tutorialArrow;
  Ref<GameObject> _hiderMesh;
  Ref<Collider> _openCollider;
  Ref<Collider> _collectCollider;
  Ref<ParticleSystem> _idleFx;
  Ref<ParticleSystem> _usageFx;
  // Where the model rests on the key, to fall back into after a carrier drops it.
  Vec3 _modelRestPosition{0};
  Vec3 _modelRestAngles{0};
  // The key's own object goes a moment after it is taken, unless it is dropped before.
  RoutineHandle _retire;
  bool _isCarried = false;
};

class Door : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Door>& t);

  // A carrier reached the closing trigger; only the one that opened the door closes it.
  // `keyObject` is the caller's key, which the door no longer needs.
  void CloseDoor(Character& byWhom, Node* keyObject);

  // A key carrier reached the check trigger (on this object) of a closed door.
  void OnTriggerEnter(Collider& other) override;

  // What the door lacks to move as it should; empty when the scene gave it its leaf and triggers.
  std::string CheckScene(const SceneContents&) const { return MissingParts(); }

  bool IsOpened() const { return _isOpened; }
  // Open, and for `who`: the door has its key and closes behind it alone.
  bool IsOpenedBy(const Character& who) const;
  // The room it opens into, counted from the player's first; 0 when the scene does not say.
  std::int32_t LeadsToRoom() const { return _leadsToRoom; }

 protected:
  void Start() override;
  // Someone who takes a key while already standing in the check trigger never enters it again:
  // a closed door looks at who stands there every step.
  void FixedUpdate() override;

 private:
  std::string MissingParts() const;
  // Opens for `toucher` of the check trigger when it carries a key.
  void OfferEntry(Collider& toucher);
  // Takes `key` into the keyhole and sinks the leaf, for `opener`.
  void Open(GameObject& opener, Node* key);
  // The triggers and the obstacle as they are for an open or a closed door.
  void SetOpenState(bool opened);

  Ref<Node> _doorContainer;
  Ref<Node> _keyHole;
  Ref<NavObstacle> _navObstacle;
  std::vector<Ref<GameObject>> _doorClippers;
  Ref<Collider> _waitingToCloseCollider;
  Ref<Collider> _checkToOpenCollider;
  std::vector<Collider*> _standingInTrigger;
  // The time base of every door movement, in seconds.
  float _openSpeedTime = 1;
  Ref<GameObject> _whoOpenedMe;
  Ref<Node> _currentKey;
  Vec3 _doorClosePos{0};
  bool _isOpened = false;
  std::int32_t _leadsToRoom = 0;
};

}  // namespace tc
