// MusicPlayer: the level's music — a short loop of the ground kind's own, quiet under the effects,
// faded in when the level opens and out when it is decided.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

struct GameEvent;

class MusicPlayer : public Behaviour {
 public:
  static void Reflect(TypeBuilder<MusicPlayer>& t);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnGameEvent(const GameEvent& event);
  // The loop of the level's ground kind (Sand, Grass, Dirt, Stone in order); the first for a
  // level without ground.
  SharedAudioClip LoopOfGround() const;

  std::vector<SharedAudioClip> _loops;
  float _volume = 0.22f;
  float _fadeInSeconds = 1;
  float _fadeOutSeconds = 1.5f;

  std::uint64_t _eventsSubscription = 0;
};

}  // namespace tc
