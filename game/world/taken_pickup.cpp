/*
 * Starts the flight, the shrinking and the delayed switch-off as routines on the pickup itself,
 * then returns without waiting.
 */
#include "game/world/taken_pickup.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

constexpr float kFlyTime = 0.3f;
// Longer than kFlyTime, so the pickup stays active until the model has arrived.
constexpr float kSwitchOffDelay = 1;
// The model flies to this height above the taker's feet.
constexpr float kTakerChest = 1;

}  // namespace

void FlyToTakerAndSwitchOff(Behaviour& pickup, const Ref<GameObject>& model, Vec3 takerFeet) {
  if (model) {
    Node* node = &model->GetNode();
    pickup.StartRoutine(VexaLibrary::LinearMovementWithDelay(node, takerFeet + Vec3(0, kTakerChest, 0), kFlyTime, 0));
    pickup.StartRoutine(VexaLibrary::PopScaleToZero(node, kFlyTime));
  }
  // Runs without a model too.
  pickup.StartRoutine(VexaLibrary::Deactivate(&pickup.GetGameObject(), kSwitchOffDelay));
}

}  // namespace tc
