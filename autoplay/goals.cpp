#include "autoplay/goals.h"

#include "engine/core/engine.h"
#include "game/flow/game_controller.h"
#include "game/world/finish_stand.h"
#include "game/world/tutorial_arrow.h"

namespace tc {

std::optional<Goal> TutorialArrowGoal::Next(Engine& engine) {
  GameController* controller = GameController::Instance.Get();
  if (!controller || !controller->IsTutorial) return std::nullopt;
  // FindFirst sees only active objects: the pointer on show.
  TutorialArrow* arrow = engine.FindFirst<TutorialArrow>();
  if (!arrow) return std::nullopt;
  return Goal{arrow->GetNode().Position(), "tutorial pointer"};
}

std::optional<Goal> CrownGoal::Next(Engine& engine) {
  for (FinishStand* stand : engine.FindAll<FinishStand>()) {
    if (!stand->CrownIsFree()) continue;
    return Goal{stand->GetNode().Position(), "crown"};
  }
  return std::nullopt;
}

std::vector<std::unique_ptr<GoalSource>> DefaultGoalSources() {
  std::vector<std::unique_ptr<GoalSource>> sources;
  sources.push_back(std::make_unique<TutorialArrowGoal>());
  sources.push_back(std::make_unique<KeysAndDoorsGoal>());
  sources.push_back(std::make_unique<CrownGoal>());
  return sources;
}

}  // namespace tc
