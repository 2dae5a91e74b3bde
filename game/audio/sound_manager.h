// SoundManager: the level's short sound effects, each a one-shot drawn at random from its variants
// and played on the manager's own audio source, plus the digging sounds of the ground kind and a
// sound for every game event a player expects to hear. Things far from the player sound quieter,
// and past the hearing distance not at all.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/platform/random.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "game/core/registered_instance.h"

namespace tc {

class AudioSource;
struct GameEvent;

class SoundManager : public Behaviour {
 public:
  static void Reflect(TypeBuilder<SoundManager>& t);
  // It plays through the AudioSource on its own object.
  std::string CheckScene(const SceneContents&) const { return SourceProblem(); }

  static inline RegisteredInstance<SoundManager> Instance;

  void WoodChop();
  void WoodCrack();
  void StoneChop();
  void StoneCrack();
  void AppleChop();
  void AppleCrack();
  void OreChop();
  void OreCrack();
  void SwordFight();
  void BowRelease();
  void BowHit();
  void WinSound();
  void ButtonClick();

  // A character at `where` cut a help piece: the ground kind's crack, and its chop at most every
  // _chopInterval, while the digger is within hearing of the camera's subject.
  void GroundCutAt(Vec3 where);
  // The bow and door sounds where they happen, by the distance rule.
  void BowReleaseAt(Vec3 where);
  void BowHitAt(Vec3 where);
  void DoorCloseAt(Vec3 where);

  // How loud something at `where` is heard: 1 up to _fullVolumeDistance from the player, falling
  // evenly to 0 at _hearingDistance, 0 beyond.
  float LoudnessAt(Vec3 where) const;

 protected:
  void Awake() override;
  void Start() override;
  std::string SourceProblem() const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  using Clips = std::vector<SharedAudioClip>;
  // The sound of a game event of the trace, if it has one.
  void OnGameEvent(const GameEvent& event);
  void PlayTrapBlast(std::string_view kind, Vec3 where);
  void PlayMonster(std::string_view state, Vec3 where);
  void PlayFight(Vec3 where);
  // One variant of `clips` at `volumeScale` scaled by the distance rule.
  void PlayAt(const Clips& clips, float volumeScale, Vec3 where, std::string_view what);
  // One variant of `clips` at `volumeScale`; an empty list plays nothing and says so once.
  void PlayRandom(const std::vector<SharedAudioClip>& clips, float volumeScale, std::string_view what);
  // Once per operation: a sound the scene left out is a mistake worth one line, not one a call.
  void ReportMissing(std::string_view what);
  // The clips a ground kind digs with, the crack's volume scale and the operations' names.
  struct MaterialSounds {
    Clips SoundManager::*chop;
    Clips SoundManager::*crack;
    float crackVolume;
    std::string_view chopName;
    std::string_view crackName;
  };
  // The material the level's ground sounds like.
  static const MaterialSounds& GroundSounds();

  std::vector<SharedAudioClip> _woodChop;
  std::vector<SharedAudioClip> _woodCrack;
  std::vector<SharedAudioClip> _appleChop;
  std::vector<SharedAudioClip> _appleCrack;
  std::vector<SharedAudioClip> _stoneChop;
  std::vector<SharedAudioClip> _stoneCrack;
  std::vector<SharedAudioClip> _oreChop;
  std::vector<SharedAudioClip> _oreCrack;
  std::vector<SharedAudioClip> _swordFight;
  std::vector<SharedAudioClip> _bowRelease;
  std::vector<SharedAudioClip> _bowHit;
  std::vector<SharedAudioClip> _win;
  SharedAudioClip _buttonClick;
  Clips _bombBlast;
  Clips _frostBlast;
  Clips _lightBlast;
  Clips _rocketBlast;
  Clips _booster;
  Clips _upgrade;
  Clips _keyPickup;
  Clips _doorOpen;
  Clips _doorClose;
  Clips _monsterRoar;
  Clips _monsterHunt;
  Clips _monsterBlow;
  Clips _pushed;
  Clips _lose;
  Clips _waveWon;
  Clips _waveLost;
  // Sounds farther than this from the player the camera follows are not heard.
  float _hearingDistance = 14;
  float _fullVolumeDistance = 5;
  float _chopInterval = 0.15f;

  Ref<AudioSource> _source;
  // Variants are drawn from a stream of their own: what the player hears must not change how the
  // level plays, and a run with a seed repeats whether or not anything is listening.
  Random _variants{1};
  double _lastChopTime = -1e9;
  long long _lastCrackFrame = -1;
  // Both tools of a fight touch at once: one clash a frame.
  long long _lastFightFrame = -1;
  // One click a frame, however many ways a button asks for it.
  long long _lastClickFrame = -1;
  std::uint64_t _eventsSubscription = 0;
  std::uint64_t _clicksSubscription = 0;
  // Lists already reported empty, by operation name.
  std::set<std::string_view> _reportedEmpty;
};

}  // namespace tc
