/*
 * Turns game events, button clicks and direct calls into one-shot sounds on a single AudioSource.
 * An event is matched by name and, where needed, by a field; sounds with a place are scaled by
 * their distance from the player, while those without one play at their set volume. Nearly all of
 * them end in PlayRandom, which draws one variant from a clip list and reports an empty list once.
 * Frame and time stamps keep clicks, fights and digging from piling up. Start must have found the
 * source before anything can be heard.
 */
#include "game/audio/sound_manager.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_event_system.h"
#include "game/actors/player.h"  // calls up: sounds fade with their distance from the player
#include "game/core/game_events.h"
#include "game/world/terrain_controller.h"  // calls up: digging sounds of the level's ground kind

namespace tc {

namespace {

// These are multiplied by the distance loudness for sounds with a place: a door heard at loudness
// 0.5 plays at 0.7 * 0.5 = 0.35.
constexpr float kFullVolume = 1;
constexpr float kCrackVolume = 0.4f;
constexpr float kAppleCrackVolume = 0.6f;
// Steps and doors sit under the blasts and the fight in the mix.
constexpr float kPickupVolume = 0.8f;
constexpr float kDoorVolume = 0.7f;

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
      .Field("_bombBlast", &SoundManager::_bombBlast)
      .Field("_frostBlast", &SoundManager::_frostBlast)
      .Field("_lightBlast", &SoundManager::_lightBlast)
      .Field("_rocketBlast", &SoundManager::_rocketBlast)
      .Field("_booster", &SoundManager::_booster)
      .Field("_upgrade", &SoundManager::_upgrade)
      .Field("_keyPickup", &SoundManager::_keyPickup)
      .Field("_doorOpen", &SoundManager::_doorOpen)
      .Field("_doorClose", &SoundManager::_doorClose)
      .Field("_monsterRoar", &SoundManager::_monsterRoar)
      .Field("_monsterHunt", &SoundManager::_monsterHunt)
      .Field("_monsterBlow", &SoundManager::_monsterBlow)
      .Field("_pushed", &SoundManager::_pushed)
      .Field("_lose", &SoundManager::_lose)
      .Field("_waveWon", &SoundManager::_waveWon)
      .Field("_waveLost", &SoundManager::_waveLost)
      .Field("_hearingDistance", &SoundManager::_hearingDistance)
      .Field("_fullVolumeDistance", &SoundManager::_fullVolumeDistance)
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
  // Seeding from the services makes the draws repeatable: the same seed and the same order of
  // sounds give the same variants.
  _variants = Random(GetEngine().GetServices().seed);
}

void SoundManager::OnEnable() {
  _eventsSubscription =
      GetEngine().Module<GameEvents>().Subscribe([this](const GameEvent& event) { OnGameEvent(event); });
  // Every button clicks, also those whose scene binding does not ask for it.
  _clicksSubscription = GetEngine().Module<UiEventSystem>().SubscribeToClicks([this] { ButtonClick(); });
}

// Both callbacks capture this object, so they must be withdrawn here or they would go on calling
// into it. A module that is not found is skipped.
void SoundManager::OnDisable() {
  if (GameEvents* events = GetEngine().FindModule<GameEvents>()) events->Unsubscribe(_eventsSubscription);
  if (UiEventSystem* ui = GetEngine().FindModule<UiEventSystem>()) ui->UnsubscribeFromClicks(_clicksSubscription);
}

void SoundManager::Start() {
  // With no source found, the play methods still draw variants and set their stamps, but nothing
  // is played.
  _source = GetGameObject().GetComponent<AudioSource>();
  WarnOfScene(*this, SourceProblem());
}

// An empty answer means there is no problem. The component is looked up afresh instead of read
// from _source, so the check does not depend on Start having run.
std::string SoundManager::SourceProblem() const {
  if (GetGameObject().GetComponent<AudioSource>()) return {};
  return "has no AudioSource, so it plays nothing";
}

// These methods take no place and skip the distance fade: WoodCrack plays at 0.4 wherever the
// player stands.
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
  long long frame = GetEngine().GetTime().frameCount;
  // One press can arrive twice, through the click subscription and through a scene binding of the
  // same button; the frame stamp lets it sound once.
  if (frame == _lastClickFrame) return;
  _lastClickFrame = frame;
  if (_source) _source->PlayOneShot(_buttonClick, kFullVolume);
}

void SoundManager::PlayRandom(const std::vector<SharedAudioClip>& clips, float volumeScale, std::string_view what) {
  // Tested before the draw, so an empty list neither asks for an index into nothing nor uses up a
  // random number.
  if (clips.empty()) return ReportMissing(what);
  // Drawn on every call, so the same variant may come twice in a row.
  int index = _variants.Range(0, static_cast<int>(clips.size()));
  if (_source) _source->PlayOneShot(clips[static_cast<size_t>(index)], volumeScale);
}

void SoundManager::ReportMissing(std::string_view what) {
  // The insert succeeds only for a name not seen before, so a sound asked for every frame warns
  // once instead of flooding the log.
  if (!_reportedEmpty.insert(what).second) return;
  GetEngine().Log().Warning("SoundManager at " + GetGameObject().Path() + " has no clips for " + std::string(what));
}

void SoundManager::BowReleaseAt(Vec3 where) { PlayAt(_bowRelease, kFullVolume, where, "BowRelease"); }
void SoundManager::BowHitAt(Vec3 where) { PlayAt(_bowHit, kFullVolume, where, "BowHit"); }
void SoundManager::DoorCloseAt(Vec3 where) { PlayAt(_doorClose, kDoorVolume, where, "DoorClose"); }

void SoundManager::OnGameEvent(const GameEvent& event) {
  Vec3 where = event.from.GetNode().Position();
  const nlohmann::json& fields = event.fields;
  // A field that is absent reads as empty text and matches none of the words below. One that is
  // present must hold a string, since the conversion throws on other types.
  auto text = [&fields](const char* key) { return fields.contains(key) ? fields[key].get<std::string>() : ""; };
  if (event.name == "trap") return PlayTrapBlast(text("kind"), where);
  if (event.name == "monster") return PlayMonster(text("state"), where);
  if (event.name == "fight") return PlayFight(where);
  if (event.name == "booster") return PlayAt(_booster, kPickupVolume, where, "Booster");
  if (event.name == "upgrade") return PlayAt(_upgrade, kPickupVolume, where, "Upgrade");
  if (event.name == "key") return PlayAt(_keyPickup, kPickupVolume, where, "KeyPickup");
  if (event.name == "door") return PlayAt(_doorOpen, kDoorVolume, where, "DoorOpen");
  // The player's own misfortunes and the wave's outcome are the player's: heard in full.
  if (event.name == "pushed" && text("who") == "Player") return PlayRandom(_pushed, kFullVolume, "Pushed");
  // Other results make no sound here; the win has its own method, WinSound.
  if (event.name == "end" && text("result") == "lost") return PlayRandom(_lose, kFullVolume, "Lose");
  if (event.name == "wave") {
    // Whatever is not "won", a missing result included, counts as a lost wave.
    bool won = text("result") == "won";
    PlayRandom(won ? _waveWon : _waveLost, kFullVolume, won ? "WaveWon" : "WaveLost");
  }
}

// A kind outside these four plays nothing and is not reported.
void SoundManager::PlayTrapBlast(std::string_view kind, Vec3 where) {
  if (kind == "Bomb") return PlayAt(_bombBlast, kFullVolume, where, "BombBlast");
  if (kind == "Frost") return PlayAt(_frostBlast, kFullVolume, where, "FrostBlast");
  if (kind == "Light") return PlayAt(_lightBlast, kFullVolume, where, "LightBlast");
  if (kind == "Rocket") PlayAt(_rocketBlast, kFullVolume, where, "RocketBlast");
}

void SoundManager::PlayMonster(std::string_view state, Vec3 where) {
  if (state == "taunt") return PlayAt(_monsterRoar, kFullVolume, where, "MonsterRoar");
  if (state == "hunt") return PlayAt(_monsterHunt, kFullVolume, where, "MonsterHunt");
  if (state == "attack") PlayAt(_monsterBlow, kFullVolume, where, "MonsterBlow");
}

// Several fight events in one frame sound once, at the place of the first.
void SoundManager::PlayFight(Vec3 where) {
  long long frame = GetEngine().GetTime().frameCount;
  if (frame == _lastFightFrame) return;
  _lastFightFrame = frame;
  PlayAt(_swordFight, kFullVolume, where, "SwordFight");
}

void SoundManager::PlayAt(const Clips& clips, float volumeScale, Vec3 where, std::string_view what) {
  float loudness = LoudnessAt(where);
  // Out of hearing, the call ends before PlayRandom, so no variant is drawn and an empty list is
  // not reported.
  if (loudness <= 0) return;
  PlayRandom(clips, volumeScale * loudness, what);
}

void SoundManager::GroundCutAt(Vec3 where) {
  float loudness = LoudnessAt(where);
  // This comes before the stamps are touched, so a digger out of hearing cannot use up the frame's
  // crack or hold back the chop of a nearer one.
  if (loudness <= 0) return;
  const Time& time = GetEngine().GetTime();
  const MaterialSounds& ground = GroundSounds();
  // Several diggers, or several pieces in one step, crack once a frame: louder is not clearer.
  if (time.frameCount != _lastCrackFrame) {
    _lastCrackFrame = time.frameCount;
    PlayRandom(this->*ground.crack, ground.crackVolume * loudness, ground.crackName);
  }
  // Chops are spaced in seconds, not frames, and all diggers share the one timer. With an interval
  // of 0.2, a cut 0.15 seconds after the last chop adds no chop, though it may still crack.
  if (time.time - _lastChopTime < _chopInterval) return;
  _lastChopTime = time.time;
  PlayRandom(this->*ground.chop, kFullVolume * loudness, ground.chopName);
}

// Distance is measured on the ground plane, so height does not matter. Loudness is 1 up to the
// full-volume distance and then falls in a straight line to 0 at the hearing distance: with 4 and
// 12, a sound 6 away gets (12 - 6) / 8 = 0.75. Without a player everything is heard in full.
float SoundManager::LoudnessAt(Vec3 where) const {
  // The camera follows the player: what is near the player is on screen.
  if (!Player::Instance) return 1;
  Vec3 listener = Player::Instance->GetNode().Position();
  float distance = glm::length(Vec2(where.x - listener.x, where.z - listener.z));
  if (distance <= _fullVolumeDistance) return 1;
  if (distance > _hearingDistance) return 0;
  // The floor keeps the divisor away from zero when the two distances nearly meet.
  return (_hearingDistance - distance) / std::max(1e-3f, _hearingDistance - _fullVolumeDistance);
}

// The rows must stay in the order of the ground kind's index. They hold pointers to members, not
// clips, so the one static table serves any instance, and GroundCutAt applies them to its own
// lists.
const SoundManager::MaterialSounds& SoundManager::GroundSounds() {
  // Sand chops like apples, grass like wood, dirt like ore and stone like stone: by ground kind.
  static const MaterialSounds kByGround[] = {
      {&SoundManager::_appleChop, &SoundManager::_appleCrack, kAppleCrackVolume, "AppleChop", "AppleCrack"},
      {&SoundManager::_woodChop, &SoundManager::_woodCrack, kCrackVolume, "WoodChop", "WoodCrack"},
      {&SoundManager::_oreChop, &SoundManager::_oreCrack, kCrackVolume, "OreChop", "OreCrack"},
      {&SoundManager::_stoneChop, &SoundManager::_stoneCrack, kCrackVolume, "StoneChop", "StoneCrack"}};
  // A level without ground, or a kind beyond the table, falls back to the first row.
  size_t kind = TerrainController::TypeIndex().value_or(0);
  return kByGround[kind < std::size(kByGround) ? kind : 0];
}

TC_REGISTER_COMPONENT(SoundManager);

}  // namespace tc
