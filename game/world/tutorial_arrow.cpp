#include "game/world/tutorial_arrow.h"

#include "engine/physics/collider.h"
#include "engine/scene/reflection.h"
#include "game/core/tags.h"
#include "game/flow/game_controller.h"  // calls up: a pointer reached shows the tutorial's next

namespace tc {

void TutorialArrow::OnTriggerEnter(Collider& other) {
  if (!other.GetGameObject().CompareTag(tags::kPlayer)) return;
  // Up to the level controller: the player reaching a pointer shows the tutorial's next one.
  if (GameController::Instance) GameController::Instance->GoToNextTutorialState();
}

TC_REGISTER_COMPONENT(TutorialArrow);

}  // namespace tc
