#include "game/audio/music_player.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/core/game_events.h"
#include "game/world/terrain_controller.h"  // calls up: the loop is the level's ground kind

namespace tc {

void MusicPlayer::Reflect(TypeBuilder<MusicPlayer>& t) {
  t.Field("_loops", &MusicPlayer::_loops)
      .Field("_volume", &MusicPlayer::_volume)
      .Field("_fadeInSeconds", &MusicPlayer::_fadeInSeconds)
      .Field("_fadeOutSeconds", &MusicPlayer::_fadeOutSeconds);
}

void MusicPlayer::OnEnable() {
  _eventsSubscription =
      GetEngine().Module<GameEvents>().Subscribe([this](const GameEvent& event) { OnGameEvent(event); });
}

void MusicPlayer::OnDisable() {
  if (GameEvents* events = GetEngine().FindModule<GameEvents>()) events->Unsubscribe(_eventsSubscription);
}

void MusicPlayer::Start() {
  SharedAudioClip loop = LoopOfGround();
  if (!loop) {
    GetEngine().Log().Warning("MusicPlayer at " + GetGameObject().Path() + " has no loops");
    return;
  }
  // The same ground's loop as the level before plays on where it was.
  GetEngine().Module<AudioSystem>().PlayMusic(MusicCue{loop, _volume, _fadeInSeconds});
}

void MusicPlayer::OnGameEvent(const GameEvent& event) {
  // The level is decided: the result screen comes up over fading music.
  if (event.name != "end") return;
  GetEngine().Module<AudioSystem>().PlayMusic(MusicCue{LoopOfGround(), 0, _fadeOutSeconds});
}

SharedAudioClip MusicPlayer::LoopOfGround() const {
  if (_loops.empty()) return nullptr;
  size_t kind = TerrainController::TypeIndex().value_or(0);
  return _loops[kind < _loops.size() ? kind : 0];
}

TC_REGISTER_COMPONENT(MusicPlayer);

}  // namespace tc
