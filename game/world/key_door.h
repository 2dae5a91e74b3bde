// Key and Door: a key buried in the ground, and the door it opens into the next room. For now
// only what the characters call; the pickup's and the door's own behaviour come with their work.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace tc {

class Key : public Behaviour {
 public:
  // A character without a key touched it: returns the key's model, which the caller carries.
  virtual Node* KeyWasCollected() { return nullptr; }
};

class Door : public Behaviour {
 public:
  // A carrier reached the closing trigger; the door decides whether it closes.
  virtual void CloseDoor(GameObject& byWhom, Node* keyObject) {
    (void)byWhom;
    (void)keyObject;
  }
};

}  // namespace tc
