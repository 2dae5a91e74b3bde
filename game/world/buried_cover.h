// Buried cover: what digging up to a buried key, trap or booster does to what hides it — the same
// for every buried kind, so one function does it.
#pragma once

#include "engine/core/ref.h"

namespace tc {

class Behaviour;
class Collider;
class GameObject;

struct BuriedCover {
  const Ref<GameObject>& tutorialArrow;
  const Ref<GameObject>& hiderMesh;
  // The trigger that notices a digger.
  const Ref<Collider>& openCollider;
  // The circle clipper that cuts the cavity around the uncovered object.
  const Ref<GameObject>& clipper;
};

// How long the cavity is cut when a buried object is uncovered.
inline constexpr float kUncoverCutSeconds = 0.2f;

// Hides the pointer and the cover, stops noticing diggers, and cuts the cavity for a moment; the
// owner runs the cut's end.
void Uncover(Behaviour& owner, const BuriedCover& cover);

// Whether `toucher` digs buried things open: a character or a monster.
bool DigsBuriedOpen(const GameObject& toucher);

}  // namespace tc
