/*
 * Switches off what hides a buried object and switches on its clipper for a short cut, passing
 * over parts that aren't set, and tells by tag which objects count as diggers.
 */
#include "game/world/buried_cover.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "game/core/tags.h"
#include "game/tween/vexa_library.h"

namespace tc {

void Uncover(Behaviour& owner, const BuriedCover& cover) {
  if (cover.tutorialArrow) cover.tutorialArrow->SetActive(false);
  if (cover.hiderMesh) cover.hiderMesh->SetActive(false);
  if (cover.openCollider) cover.openCollider->SetEnabled(false);
  if (cover.clipper) cover.clipper->SetActive(true);
  // Without this the clipper would stay active after its 0.2 seconds.
  owner.StartRoutine(VexaLibrary::Deactivate(cover.clipper, kUncoverCutSeconds));
}

bool DigsBuriedOpen(const GameObject& toucher) {
  return toucher.CompareTag(tags::kEnemy) || toucher.CompareTag(tags::kPlayer) || toucher.CompareTag(tags::kMonster);
}

}  // namespace tc
