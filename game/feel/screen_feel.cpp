/*
 * Turns game events into camera shakes, phone pulses and short emission flashes. The subscription
 * made in OnEnable brings events to OnGameEvent, which picks the response from the event's name
 * and its "who" and "hit" fields. Flashes outlast the event: Flash keeps each renderer's former
 * emission and an end time in _flashing, Update gives the emission back once that time has come,
 * and OnDisable does so at once for those still under way.
 */
#include "game/feel/screen_feel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "game/actors/enemy.h"
#include "game/actors/monster.h"
#include "game/actors/player.h"
#include "game/camera/camera_control.h"
#include "game/core/game_events.h"
#include "game/core/game_settings.h"
#include "game/core/haptic_gate.h"

namespace tc {

namespace {

// Compares with the word TraceName gives the player; an event without "who" counts as someone
// else's.
bool IsPlayer(const nlohmann::json& fields) { return fields.contains("who") && fields["who"] == "Player"; }

}  // namespace

void ScreenFeel::Reflect(TypeBuilder<ScreenFeel>& t) {
  t.Field("_blastFeltDistance", &ScreenFeel::_blastFeltDistance)
      .Field("_blastShake", &ScreenFeel::_blastShake)
      .Field("_blastShakeTime", &ScreenFeel::_blastShakeTime)
      .Field("_pushShake", &ScreenFeel::_pushShake)
      .Field("_pushShakeTime", &ScreenFeel::_pushShakeTime)
      .Field("_flashTime", &ScreenFeel::_flashTime)
      .Field("_flashColor", &ScreenFeel::_flashColor);
}

void ScreenFeel::OnEnable() {
  _eventsSubscription =
      GetEngine().Module<GameEvents>().Subscribe([this](const GameEvent& event) { OnGameEvent(event); });
}

void ScreenFeel::OnDisable() {
  if (GameEvents* events = GetEngine().FindModule<GameEvents>()) events->Unsubscribe(_eventsSubscription);
  // Switched off mid-flash: nobody stays white.
  for (Flashing& flashing : _flashing) {
    if (Renderer* renderer = flashing.renderer.Get())
      renderer->GetMaterial().SetColor(kEmissionColorProperty, flashing.emission);
  }
  _flashing.clear();
}

void ScreenFeel::OnGameEvent(const GameEvent& event) {
  const nlohmann::json& fields = event.fields;
  HapticGate& haptics = GetEngine().Module<HapticGate>();
  if (event.name == "trap") {
    OnBlast(event.from.GetNode().Position());
    if (fields.contains("hit")) FlashEach(fields["hit"]);
    return;
  }
  if (event.name == "arrow" && fields.contains("hit")) return FlashEach(fields["hit"]);
  if (event.name == "pushed" && fields.contains("who")) {
    Flash(fields["who"].get<std::string>());
    // The player's push pulses where it happens; here it is seen.
    if (IsPlayer(fields) && CameraControl::Instance) CameraControl::Instance->CameraShake(_pushShake, _pushShakeTime);
    return;
  }
  if (event.name == "key" && IsPlayer(fields)) return haptics.PulseUngated(HapticType::Light);
  if (event.name == "crown" && IsPlayer(fields)) haptics.PulseUngated(HapticType::Heavy);
}

void ScreenFeel::OnBlast(Vec3 where) {
  if (!Player::Instance) return;
  Vec3 player = Player::Instance->GetNode().Position();
  float distance = glm::length(Vec2(where.x - player.x, where.z - player.z));
  // This also returns when the felt distance is set to 0, which keeps the next line from dividing
  // by zero.
  if (distance >= _blastFeltDistance) return;
  // Runs from 1 at the player down to 0 at the edge. With the defaults, a blast 4 units away gives
  // 0.6, so a shake of 1.8 and a pulse; one 6 away gives 0.4, so a shake of 1.2 and no pulse.
  float closeness = 1 - distance / _blastFeltDistance;
  if (CameraControl::Instance) CameraControl::Instance->CameraShake(_blastShake * closeness, _blastShakeTime);
  if (closeness >= 0.5f) GetEngine().Module<HapticGate>().PulseUngated(HapticType::Heavy);
}

void ScreenFeel::FlashEach(const nlohmann::json& names) {
  if (!names.is_array()) return;
  for (const nlohmann::json& name : names) {
    if (name.is_string()) Flash(name.get<std::string>());
  }
}

void ScreenFeel::Flash(std::string_view traceName) {
  // With effects switched off no new flash starts, while those under way still end through Update.
  if (!EffectsShown()) return;
  GameObject* character = CharacterNamed(traceName);
  if (!character) return;
  double until = GetEngine().GetTime().time + _flashTime;
  for (Renderer* renderer : character->GetComponentsInChildren<Renderer>()) {
    auto flashing = std::find_if(_flashing.begin(), _flashing.end(),
                                 [renderer](const Flashing& entry) { return entry.renderer.Get() == renderer; });
    // A renderer already flashing shows the flash colour, so saving its emission again would make
    // that colour the one given back.
    if (flashing != _flashing.end()) {
      flashing->until = until;
      continue;
    }
    Material& material = renderer->GetMaterial();
    _flashing.push_back(Flashing{renderer, material.GetColor(kEmissionColorProperty), until});
    material.SetColor(kEmissionColorProperty, _flashColor);
  }
}

void ScreenFeel::Update() {
  double now = GetEngine().GetTime().time;
  std::erase_if(_flashing, [now](const Flashing& flashing) {
    Renderer* renderer = flashing.renderer.Get();
    // A renderer that no longer exists has nothing to give back, so its entry is just dropped.
    if (!renderer) return true;
    if (flashing.until > now) return false;
    renderer->GetMaterial().SetColor(kEmissionColorProperty, flashing.emission);
    return true;
  });
}

// Looks at the player, then rivals, then monsters, and takes the first match, so of two rivals
// with the same name only the first found flashes.
GameObject* ScreenFeel::CharacterNamed(std::string_view traceName) const {
  if (traceName == "Player") return Player::Instance ? &Player::Instance->GetGameObject() : nullptr;
  for (Enemy* rival : GetEngine().FindAll<Enemy>()) {
    if (rival->GetGameObject().Name() == traceName) return &rival->GetGameObject();
  }
  for (Monster* monster : GetEngine().FindAll<Monster>()) {
    if (monster->GetGameObject().Name() == traceName) return &monster->GetGameObject();
  }
  return nullptr;
}

bool ScreenFeel::EffectsShown() const { return GetEngine().Module<GameSettings>().EffectsShown(); }

TC_REGISTER_COMPONENT(ScreenFeel);

}  // namespace tc
