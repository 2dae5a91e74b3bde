// Animator: named bool, int and float parameters, layer weights, a current state played by name
// and a speed. What a state looks like is up to pose behaviours that read these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class Animator : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Animator>& t) {
    t.Field("_state", &Animator::_state)
        .Field("_speed", &Animator::_speed)
        .Field("_layerWeights", &Animator::_layerWeights);
    t.Method("Play", &Animator::PlayByName);
  }

  // Parameters. One never set reads false or 0; setting one that does not exist yet adds it.
  bool GetBool(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  int GetInteger(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);

  // Layer 0 is the base layer, weight 1 unless set. An index never set reads 0 (1 for layer 0).
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Playback speed: how fast state time runs against game time (0 holds the pose).
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

  // Enters the named state at its beginning, even when it is the current one.
  void Play(std::string_view stateName);
  const std::string& CurrentStateName() const { return _state; }
  // Seconds spent in the current state, scaled by the speed; it stands still while disabled.
  float StateTime() const { return _stateTime; }
  // Raised by every Play, so a pose behaviour can tell a replay from the state carrying on.
  std::uint32_t PlayCount() const { return _playCount; }

  void Update() override;

 private:
  void PlayByName(std::string stateName) { Play(stateName); }
  struct Parameter {
    std::string name;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
  };
  Parameter& FindOrAdd(std::string_view name);
  const Parameter* Find(std::string_view name) const;

  // A handful per animator: a flat list beats a map.
  std::vector<Parameter> _parameters;
  std::string _state;
  float _speed = 1;
  std::vector<float> _layerWeights{1.0f};
  float _stateTime = 0;
  std::uint32_t _playCount = 0;
};

}  // namespace tc
