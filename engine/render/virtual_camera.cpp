/*
 * An enabled set-up registers with the CameraBrain and on each LateUpdate moves its own node to
 * the followed node plus offset and shake. The set-up the brain reports as live then copies its
 * node onto the scene's Camera, so its own node has to be placed first.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_brain.h"

namespace tc {

namespace {

// One axis of the shake: three incommensurate sines read as an irregular wobble.
float Wobble(double phase, double seed) {
  // The weights 1, 0.5 and 0.25 add up to 1.75, so the division keeps the result within -1 to 1.
  // The seed shifts the sines by different amounts, which keeps the three axes apart.
  return static_cast<float>((std::sin(phase * 6.283185307 + seed) + 0.5 * std::sin(phase * 14.15 + seed * 2.1) +
                             0.25 * std::sin(phase * 31.7 + seed * 3.7)) /
                            1.75);
}

constexpr float kUnitShake = 0.1f;

}  // namespace

Vec3 VirtualCamera::NoiseOffset(double time) const {
  if (_amplitudeGain == 0) return Vec3(0);
  double phase = time * _frequencyGain;
  float amplitude = kUnitShake * _amplitudeGain;
  return Vec3(Wobble(phase, 0.3), Wobble(phase, 1.7), Wobble(phase, 4.1)) * amplitude;
}

bool VirtualCamera::IsLive() const {
  const CameraBrain* brain = GetEngine().FindModule<CameraBrain>();
  return brain && brain->Live() == this;
}

void VirtualCamera::OnEnable() { GetEngine().Module<CameraBrain>().Add(*this); }

void VirtualCamera::OnDisable() {
  if (CameraBrain* brain = GetEngine().FindModule<CameraBrain>()) brain->Remove(*this);
}

void VirtualCamera::LateUpdate() {
  if (Node* target = _follow.Get()) {
    GetNode().SetPosition(target->Position() + _followOffset + NoiseOffset(GetEngine().GetTime().time));
  }
  if (!IsLive()) return;
  Camera* camera = GetEngine().FindFirst<Camera>();
  // Is the Camera on this very object? Then it already stands where we placed ourselves.
  if (!camera || &camera->GetGameObject() == &GetGameObject()) return;
  camera->GetNode().SetPosition(GetNode().Position());
  camera->GetNode().SetRotation(GetNode().Rotation());
}

TC_REGISTER_COMPONENT(VirtualCamera);

}  // namespace tc
