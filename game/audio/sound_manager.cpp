#include "game/audio/sound_manager.h"

#include <iterator>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/actors/player.h"
#include "game/world/terrain_controller.h"

namespace tc {

namespace {

constexpr float kFullVolume = 1;
constexpr float kCrackVolume = 0.4f;
constexpr float kAppleCrackVolume = 0.6f;

}  // namespace

void SoundManager::Reflect(TypeBuilder<SoundManager>& t) {
  t.Field("_woodChop", &SoundManager::_woodChop)
      .Field("_woodCrack", &SoundManager::_woodCrack)
      .Field("_appleChop", &SoundManager::_appleChop)
      .Field("_appleCrack", &SoundManager::_appleCrack)
      .Field("_stoneChop", &SoundManager::_stoneChop)
      .Field("_stoneCrack", &SoundManager::_stoneCrack)
      .Field("_oreChop", &SoundManager::_oreChop)
      .Field("_oreCrack", &SoundManager::_oreCrack)
      .Field("_swordFight", &SoundManager::_swordFight)
      .Field("_bowRelease", &SoundManager::_bowRelease)
      .Field("_bowHit", &SoundManager::_bowHit)
      .Field("_win", &SoundManager::_win)
      .Field("_buttonClick", &SoundManager::_buttonClick)
      .Field("_hearingDistance", &SoundManager::_hearingDistance)
      .Field("_chopInterval", &SoundManager::_chopInterval);
  t.Method("WoodChop", &SoundManager::WoodChop)
      .Method("WoodCrack", &SoundManager::WoodCrack)
      .Method("StoneChop", &SoundManager::StoneChop)
      .Method("StoneCrack", &SoundManager::StoneCrack)
      .Method("AppleChop", &SoundManager::AppleChop)
      .Method("AppleCrack", &SoundManager::AppleCrack)
      .Method("OreChop", &SoundManager::OreChop)
      .Method("OreCrack", &SoundManager::OreCrack)
      .Method("SwordFight", &SoundManager::SwordFight)
      .Method("BowRelease", &SoundManager::BowRelease)
      .Method("BowHit", &SoundManager::BowHit)
      .Method("WinSound", &SoundManager::WinSound)
      .Method("ButtonClick", &SoundManager::ButtonClick);
}

void SoundManager::Awake() {
  Instance.Register(*this);
  _variants = Random(GetEngine().GetServices().seed);
}

void SoundManager::Start() {
  _source = GetGameObject().GetComponent<AudioSource>();
  WarnOfScene(*this, SourceProblem());
}

std::string SoundManager::SourceProblem() const {
  if (GetGameObject().GetComponent<AudioSource>()) return {};
  return "has no AudioSource, so it plays nothing";
}

void SoundManager::WoodChop() { PlayRandom(_woodChop, kFullVolume, "WoodChop"); }
void SoundManager::WoodCrack() { PlayRandom(_woodCrack, kCrackVolume, "WoodCrack"); }
void SoundManager::StoneChop() { PlayRandom(_stoneChop, kFullVolume, "StoneChop"); }
void SoundManager::StoneCrack() { PlayRandom(_stoneCrack, kCrackVolume, "StoneCrack"); }
void SoundManager::AppleChop() { PlayRandom(_appleChop, kFullVolume, "AppleChop"); }
void SoundManager::AppleCrack() { PlayRandom(_appleCrack, kAppleCrackVolume, "AppleCrack"); }
void SoundManager::OreChop() { PlayRandom(_oreChop, kFullVolume, "OreChop"); }
void SoundManager::OreCrack() { PlayRandom(_oreCrack, kCrackVolume, "OreCrack"); }
void SoundManager::SwordFight() { PlayRandom(_swordFight, kFullVolume, "SwordFight"); }
void SoundManager::BowRelease() { PlayRandom(_bowRelease, kFullVolume, "BowRelease"); }
void SoundManager::BowHit() { PlayRandom(_bowHit, kFullVolume, "BowHit"); }
void SoundManager::WinSound() { PlayRandom(_win, kFullVolume, "WinSound"); }

void SoundManager::ButtonClick() {
  if (!_buttonClick) return ReportMissing("ButtonClick");
  if (_source) _source->PlayOneShot(_buttonClick, kFullVolume);
}

void SoundManager::PlayRandom(const std::vector<SharedAudioClip>& clips, float volumeScale, std::string_view what) {
  if (clips.empty()) return ReportMissing(what);
  // Drawn on every call, so the same variant may come twice in a row.
  int index = _variants.Range(0, static_cast<int>(clips.size()));
  if (_source) _source->PlayOneShot(clips[static_cast<size_t>(index)], volumeScale);
}

void SoundManager::ReportMissing(std::string_view what) {
  if (!_reportedEmpty.insert(what).second) return;
  GetEngine().Log().Warning("SoundManager at " + GetGameObject().Path() + " has no clips for " + std::string(what));
}

void SoundManager::GroundCutAt(Vec3 where) {
  if (!WithinHearing(where)) return;
  const Time& time = GetEngine().GetTime();
  // Several diggers, or several pieces in one step, crack once a frame: louder is not clearer.
  if (time.frameCount != _lastCrackFrame) {
    _lastCrackFrame = time.frameCount;
    PlayCrack();
  }
  if (time.time - _lastChopTime < _chopInterval) return;
  _lastChopTime = time.time;
  PlayChop();
}

bool SoundManager::WithinHearing(Vec3 where) const {
  // The camera follows the player: what is near the player is on screen.
  if (!Player::Instance) return true;
  Vec3 listener = Player::Instance->GetNode().Position();
  Vec2 apart(where.x - listener.x, where.z - listener.z);
  return glm::dot(apart, apart) <= _hearingDistance * _hearingDistance;
}

void SoundManager::PlayChop() { (this->*GroundSounds().chop)(); }

void SoundManager::PlayCrack() { (this->*GroundSounds().crack)(); }

const SoundManager::MaterialSounds& SoundManager::GroundSounds() {
  // Sand chops like apples, grass like wood, dirt like ore and stone like stone: by ground kind.
  static const MaterialSounds kByGround[] = {{&SoundManager::AppleChop, &SoundManager::AppleCrack},
                                             {&SoundManager::WoodChop, &SoundManager::WoodCrack},
                                             {&SoundManager::OreChop, &SoundManager::OreCrack},
                                             {&SoundManager::StoneChop, &SoundManager::StoneCrack}};
  size_t kind = TerrainController::TypeIndex().value_or(0);
  return kByGround[kind < std::size(kByGround) ? kind : 0];
}

TC_REGISTER_COMPONENT(SoundManager);

}  // namespace tc
