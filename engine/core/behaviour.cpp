#include "engine/core/behaviour.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"

namespace tc {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  // An inactive object runs no routines, so one started on it would never step.
  if (!GetGameObject().ActiveInHierarchy() || !GetGameObject().IsAlive()) {
    GetEngine().Log().Warning("a routine was not started: '" + GetGameObject().Path() + "' is inactive");
    return {};
  }
  return GetEngine().Routines().Start(std::move(routine), *this);
}

void Behaviour::StopAllRoutines() { GetEngine().Routines().StopAllOf(*this); }

void Behaviour::ScheduleCall(std::string_view name, float delay, Method method) {
  GetEngine().ScheduleCall(*this, name, delay, method);
}

}  // namespace tc
