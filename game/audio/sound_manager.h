// SoundManager: the level's short sound effects, each a one-shot drawn at random from its variants
// and played on the manager's own audio source, plus the digging sounds of the ground kind.
#pragma once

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
#include "game/flow/registered_instance.h"

namespace tc {

class AudioSource;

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

 protected:
  void Awake() override;
  void Start() override;
  std::string SourceProblem() const;

 private:
  // One variant of `clips` at `volumeScale`; an empty list plays nothing and says so once.
  void PlayRandom(const std::vector<SharedAudioClip>& clips, float volumeScale, std::string_view what);
  // Once per operation: a sound the scene left out is a mistake worth one line, not one a call.
  void ReportMissing(std::string_view what);
  bool WithinHearing(Vec3 where) const;
  struct MaterialSounds {
    void (SoundManager::*chop)();
    void (SoundManager::*crack)();
  };
  // The material the level's ground sounds like.
  static const MaterialSounds& GroundSounds();
  void PlayChop();
  void PlayCrack();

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
  // Diggers farther than this from the player the camera follows are not heard.
  float _hearingDistance = 14;
  float _chopInterval = 0.15f;

  Ref<AudioSource> _source;
  // Variants are drawn from a stream of their own: what the player hears must not change how the
  // level plays, and a run with a seed repeats whether or not anything is listening.
  Random _variants{1};
  double _lastChopTime = -1e9;
  long long _lastCrackFrame = -1;
  // Lists already reported empty, by operation name.
  std::set<std::string_view> _reportedEmpty;
};

}  // namespace tc
