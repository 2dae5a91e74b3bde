// Taken pickup: what a booster or a tool upgrade does once someone takes it — the model flies to
// the taker's chest shrinking away, and the pickup switches itself off a moment later.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace tc {

class Behaviour;
class GameObject;

void FlyToTakerAndSwitchOff(Behaviour& pickup, const Ref<GameObject>& model, Vec3 takerFeet);

}  // namespace tc
