#include "game/camera/camera_control.h"
#include "game/core/game_settings.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/virtual_camera.h"
#include "game/actors/player.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

// Early in a run the camera keeps the offset the scene gave it.
constexpr double kOffsetChangesAfter = 2.0;
constexpr float kOffsetEase = 0.3f;

}  // namespace

void CameraControl::Reflect(TypeBuilder<CameraControl>& t) {
  t.Field("_playCamera", &CameraControl::_playCamera)
      .Field("_cameraSwitchAnimator", &CameraControl::_cameraSwitchAnimator)
      .Field("_state", &CameraControl::_state);
  t.Method("ChangeCameraOffset", &CameraControl::ChangeCameraOffset);
}

Vec3 CameraControl::OffsetForLevel(int level) {
  auto l = static_cast<float>(level);
  return Vec3(0, l * 0.12f + 15.8f, l * -0.095f - 13.6f);
}

void CameraControl::Awake() {
  Instance.Register(*this);
  // Fetched when created rather than on the first frame, so the player's first level change
  // finds them whichever of the two starts first.
  _cameraNoise = _playCamera;
  transposer = _playCamera;
}

void CameraControl::SetCameraState(CameraStates state) {
  _state = state;
  if (_cameraSwitchAnimator) _cameraSwitchAnimator->Play(EnumName(state));
}

void CameraControl::CameraShake(float intensity, float time) {
  // Only the picture shakes, never the world; a player may switch it off all the same.
  if (!GetEngine().Module<GameSettings>().EffectsShown()) return;
  _shakeCoroutine.Stop();
  _shakeCoroutine = StartRoutine(VexaLibrary::SmoothCameraShake(_cameraNoise, intensity, time));
}

void CameraControl::ChangeCameraOffset() {
  if (GetEngine().GetTime().time <= kOffsetChangesAfter) return;
  if (!Player::Instance) return;
  StartRoutine(VexaLibrary::SmoothCameraOffset(transposer, OffsetForLevel(Player::Instance->Level()), kOffsetEase));
}

TC_REGISTER_COMPONENT(CameraControl);

}  // namespace tc
