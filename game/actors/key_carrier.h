// KeyCarrier: the part of a character that carries a key, the player's and every rival's alike.
// One key at a time: taking one off the ground, winning one in a fight, handing it in at a door and
// letting it fall each happen in one function here that also writes its trace line, so the flag,
// the key's model and the trace never disagree.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace tc {

class GameObject;
class Key;

class KeyCarrier : public Behaviour {
 public:
  // The carried key's model, for the door.
  Node* GetKeyTransform() const { return _keyObject.Get(); }
  // Holds a key in hand: one handed in at a door is in its keyhole until the closing trigger
  // clears `HasKey`, and no fight can take it from there.
  bool CarriesKey() const { return HasKey && _keyObject && _keyObject->Parent() == _keyParent.Get(); }

  // Carries a key, in hand or in the keyhole of the door it is opening.
  bool HasKey = false;

 protected:
  // Picks up the key whose collect trigger is `collider`.
  void TakeKey(GameObject& collider);
  // After a fight won against `loser`: the key in its hand comes to this one, or, when this hand
  // is full, falls to the ground where the loser stood.
  void WinKeyFrom(KeyCarrier& loser);
  // The door this carrier opened keeps its key: nothing is carried any more.
  void KeyHandedIn();
  // The key in hand falls where the carrier stands, back in play for anyone; one already in a
  // keyhole stays there. Nothing is carried afterwards.
  void DropKey();

  Ref<Node> _keyObject;
  Ref<Node> _keyParent;

 private:
  // Carries `model` (of `key`, when it has one) under the key holder.
  void Hold(Node* model, Key* key);
  // Forgets the key without saying where it went.
  void LetGo();

  Ref<Key> _carriedKey;
  RoutineHandle _carryMove;
  RoutineHandle _carryTurn;
};

}  // namespace tc
