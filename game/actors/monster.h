// Monster: a room monster. For now only what the traps ask of it; the monster's hunt, attack and
// recovery are filled in by the monsters' own work.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "game/flow/enumerations.h"

namespace tc {

class Monster : public Behaviour {
 public:
  // Knocked down by a blast or a rocket landing at `sourcePos`.
  virtual void GetPushed(Vec3 sourcePos) { (void)sourcePos; }

  MonsterBehaviourType State = MonsterBehaviourType::Idle;
};

}  // namespace tc
