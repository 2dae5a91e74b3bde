// ScreenFeel: what the player feels of the game's events — the view shaking at blasts near by and
// when pushed, a white flash on whoever is hurt, and pulses of the phone on blasts, pushes, the
// key and the crown. It only watches: nothing it does touches how the level plays.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

struct GameEvent;
class GameObject;
class Renderer;

class ScreenFeel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ScreenFeel>& t);

  void Update() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameEvent(const GameEvent& event);
  void OnBlast(Vec3 where);
  // Each character named in `names` (trace names) flashes.
  void FlashEach(const nlohmann::json& names);
  void Flash(std::string_view traceName);
  GameObject* CharacterNamed(std::string_view traceName) const;
  bool EffectsShown() const;

  // Blasts closer to the player than this shake the view, harder the closer they are; within
  // half of it they pulse the phone too.
  float _blastFeltDistance = 10;
  float _blastShake = 3;
  float _blastShakeTime = 0.35f;
  float _pushShake = 2;
  float _pushShakeTime = 0.3f;
  float _flashTime = 0.12f;
  Color _flashColor{1, 1, 1, 1};

  struct Flashing {
    Ref<Renderer> renderer;
    // The emission it had before the flash, given back when the flash ends.
    Color emission{0};
    double until = 0;
  };
  // Flashes under way; a second hit on a flashing renderer only lengthens its flash.
  std::vector<Flashing> _flashing;
  std::uint64_t _eventsSubscription = 0;
};

}  // namespace tc
