// Sound effects: each operation plays one of its variants at its own volume on the manager's
// source; digging plays the ground kind's sounds; every game event has its sound, quieter with
// distance from the player and silent past hearing; the level's manager has what it needs.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "game/audio/sound_manager.h"
#include "game/core/trace.h"
#include "game/world/terrain_controller.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

using Operation = void (SoundManager::*)();

struct Effect {
  const char* field;
  Operation play;
  float volume;
};

const Effect kEffects[] = {
    {"_woodChop", &SoundManager::WoodChop, 1},     {"_woodCrack", &SoundManager::WoodCrack, 0.4f},
    {"_stoneChop", &SoundManager::StoneChop, 1},   {"_stoneCrack", &SoundManager::StoneCrack, 0.4f},
    {"_appleChop", &SoundManager::AppleChop, 1},   {"_appleCrack", &SoundManager::AppleCrack, 0.6f},
    {"_oreChop", &SoundManager::OreChop, 1},       {"_oreCrack", &SoundManager::OreCrack, 0.4f},
    {"_swordFight", &SoundManager::SwordFight, 1}, {"_bowRelease", &SoundManager::BowRelease, 1},
    {"_bowHit", &SoundManager::BowHit, 1},         {"_win", &SoundManager::WinSound, 1},
};

class SoundManagerTest : public PlayFixture {
 protected:
  SoundManagerTest() : PlayFixture(true) {}
  ~SoundManagerTest() override { GetEngine().Module<AudioSystem>().SetOutput(nullptr); }

  // A manager whose every list holds the one clip named after its field, on a source at half volume.
  void LoadManager(const std::string& ground = "Sand", nlohmann::json fields = nlohmann::json::object()) {
    fields["type"] = "SoundManager";
    for (const Effect& effect : kEffects) {
      if (!fields.contains(effect.field)) fields[effect.field] = {Clip(effect.field)};
    }
    if (!fields.contains("_buttonClick")) fields["_buttonClick"] = Clip("_buttonClick");
    nlohmann::json objects = LevelObjects();
    objects[1]["components"][0]["Type"] = ground;
    objects.push_back({{"name", "Sound"}, {"components", {{{"type", "AudioSource"}, {"_volume", 0.5}}, fields}}});
    WriteScene("Level", objects);
    Load("Level");
    GetEngine().Module<AudioSystem>().SetOutput(&recorder);
    Step();
  }
  // A made-up clip per name, so each list's sound is told apart.
  std::string Clip(const std::string& name) {
    std::string clip = "Test" + name;
    GetEngine().Module<AudioClipLibrary>().Add(AudioClip(clip, 22050, std::vector<float>(100, 0.5f)));
    return clip;
  }
  SoundManager& Manager() { return *SoundManager::Instance; }

  AudioRecorder recorder;
};

TEST_F(SoundManagerTest, EveryEffectPlaysItsOnlyClipAtItsVolumeScaleOfTheSourcesVolume) {
  LoadManager();
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.field);
    recorder.Clear();
    for (int i = 0; i < 5; ++i) (Manager().*effect.play)();
    ASSERT_EQ(recorder.Played().size(), 5u);
    for (const OneShot& shot : recorder.Played()) {
      EXPECT_EQ(shot.clip->Name(), std::string("Test") + effect.field);
      EXPECT_FLOAT_EQ(shot.volume, 0.5f * effect.volume);
    }
  }
  recorder.Clear();
  Manager().ButtonClick();
  ASSERT_EQ(recorder.Played().size(), 1u);
  EXPECT_EQ(recorder.Played()[0].clip->Name(), "Test_buttonClick");
}

TEST_F(SoundManagerTest, VariantsAreDrawnOnEveryCallAndTwoCallsInAFrameBothSound) {
  LoadManager("Sand", {{"_swordFight", {Clip("SwordA"), Clip("SwordB")}}});
  for (int i = 0; i < 40; ++i) Manager().SwordFight();
  EXPECT_EQ(recorder.CountOf("TestSwordA") + recorder.CountOf("TestSwordB"), 40);
  EXPECT_GT(recorder.CountOf("TestSwordA"), 5);
  EXPECT_GT(recorder.CountOf("TestSwordB"), 5);
  for (const OneShot& shot : recorder.Played()) EXPECT_EQ(shot.frame, recorder.Played()[0].frame);
}

TEST_F(SoundManagerTest, AnEmptyListOrNoClickPlaysNothingAndSaysSoOnce) {
  LoadManager("Sand", {{"_bowHit", nlohmann::json::array()}, {"_buttonClick", nullptr}});
  for (int i = 0; i < 2; ++i) {
    Manager().BowHit();
    Manager().ButtonClick();
  }
  EXPECT_TRUE(recorder.Played().empty());
  EXPECT_EQ(LogCount("has no clips for BowHit"), 1);
  EXPECT_EQ(LogCount("has no clips for ButtonClick"), 1);
}

TEST_F(SoundManagerTest, DiggingChopsTheGroundKindsMaterialAtMostEveryFifteenHundredthsAndCracksEachFrame) {
  struct Case {
    const char* ground;
    const char* chop;
    const char* crack;
  };
  for (const Case& c :
       {Case{"Sand", "Test_appleChop", "Test_appleCrack"}, Case{"Grass", "Test_woodChop", "Test_woodCrack"},
        Case{"Dirt", "Test_oreChop", "Test_oreCrack"}, Case{"Stone", "Test_stoneChop", "Test_stoneCrack"}}) {
    SCOPED_TRACE(c.ground);
    LoadManager(c.ground);
    recorder.Clear();
    // Four pieces in one frame, then one a frame for a tenth of a second, then after 0.15 s.
    for (int i = 0; i < 4; ++i) Manager().GroundCutAt(Vec3(1, 0, 1));
    for (int frame = 0; frame < 6; ++frame) {
      Step();
      Manager().GroundCutAt(Vec3(1, 0, 1));
    }
    EXPECT_EQ(recorder.CountOf(c.chop), 1);
    EXPECT_EQ(recorder.CountOf(c.crack), 7);
    StepSeconds(0.1);
    Manager().GroundCutAt(Vec3(1, 0, 1));
    EXPECT_EQ(recorder.CountOf(c.chop), 2);
    // Far from the player the camera follows, digging is not heard.
    StepSeconds(0.2);
    recorder.Clear();
    Manager().GroundCutAt(Vec3(40, 0, 0));
    EXPECT_TRUE(recorder.Played().empty());
  }
}

// A game event as the game tells it, and the list whose sound it plays.
struct EventSound {
  const char* event;
  nlohmann::json fields;
  const char* field;
};

const std::vector<EventSound> kEventSounds = {
    {"trap", {{"kind", "Bomb"}}, "_bombBlast"},
    {"trap", {{"kind", "Frost"}}, "_frostBlast"},
    {"trap", {{"kind", "Light"}}, "_lightBlast"},
    {"trap", {{"kind", "Rocket"}}, "_rocketBlast"},
    {"booster", {{"who", "Rival1"}}, "_booster"},
    {"upgrade", {{"who", "Player"}}, "_upgrade"},
    {"key", {{"who", "Player"}}, "_keyPickup"},
    {"door", {{"who", "Player"}}, "_doorOpen"},
    {"monster", {{"state", "taunt"}}, "_monsterRoar"},
    {"monster", {{"state", "hunt"}}, "_monsterHunt"},
    {"monster", {{"state", "attack"}}, "_monsterBlow"},
    {"fight", {{"winner", "Rival1"}, {"loser", "Player"}}, "_swordFight"},
    {"pushed", {{"who", "Player"}}, "_pushed"},
    {"end", {{"result", "lost"}}, "_lose"},
    {"wave", {{"result", "won"}}, "_waveWon"},
    {"wave", {{"result", "lost"}}, "_waveLost"},
};

class EventSoundTest : public SoundManagerTest {
 protected:
  void LoadEventManager() {
    nlohmann::json fields = nlohmann::json::object();
    for (const EventSound& sound : kEventSounds) fields[sound.field] = {Clip(sound.field)};
    LoadManager("Sand", fields);
  }
  // The event told by the manager's own object standing at `where`.
  void Tell(const EventSound& sound, Vec3 where) {
    Object("/Sound").GetNode().SetPosition(where);
    TraceEvent(Manager(), sound.event, sound.fields);
  }
};

TEST_F(EventSoundTest, EveryGameEventPlaysItsOwnSoundOnce) {
  LoadEventManager();
  for (const EventSound& sound : kEventSounds) {
    SCOPED_TRACE(sound.field);
    recorder.Clear();
    Tell(sound, GetPlayer().GetNode().Position());
    ASSERT_EQ(recorder.Played().size(), 1u);
    EXPECT_EQ(recorder.Played()[0].clip->Name(), "Test" + std::string(sound.field));
    Step();
  }
  // Both tools of a fight touch in the same frame: one clash.
  recorder.Clear();
  for (int side = 0; side < 2; ++side) Tell(kEventSounds[11], Vec3(0));
  EXPECT_EQ(recorder.CountOf("Test_swordFight"), 1);
  // Nothing to hear in the rest of the trace.
  recorder.Clear();
  TraceEvent(Manager(), "room", {{"who", "Player"}, {"room", 2}});
  TraceEvent(Manager(), "pushed", {{"who", "Rival1"}});
  EXPECT_TRUE(recorder.Played().empty());
}

TEST_F(EventSoundTest, SoundsFadeWithDistanceFromThePlayerAndPastHearingAreSilent) {
  LoadEventManager();
  struct Case {
    float distance;
    float volume;
  };
  Vec3 player = GetPlayer().GetNode().Position();
  // The source plays at half volume; 5 units and nearer is full, 14 and beyond is silence.
  for (const Case& c : {Case{0, 0.5f}, Case{5, 0.5f}, Case{9.5f, 0.25f}, Case{13, 0.5f / 9}, Case{14.5f, 0}}) {
    SCOPED_TRACE(c.distance);
    recorder.Clear();
    Tell(kEventSounds[0], player + Vec3(0, 0, c.distance));
    Manager().BowHitAt(player + Vec3(c.distance, 0, 0));
    Step();
    if (c.volume == 0) {
      EXPECT_TRUE(recorder.Played().empty());
      continue;
    }
    ASSERT_EQ(recorder.Played().size(), 2u);
    for (const OneShot& shot : recorder.Played()) EXPECT_NEAR(shot.volume, c.volume, 1e-4f);
  }
  // The player's own misfortune and the level's end are heard wherever they are told.
  recorder.Clear();
  Tell(kEventSounds[13], player + Vec3(40, 0, 0));
  EXPECT_EQ(recorder.CountOf("Test_lose"), 1);
}

TEST_F(SoundManagerTest, TheHudsManagerHasTwoRecipesOfItsOwnForEveryEffectButTheClick) {
  nlohmann::json objects = nlohmann::json::array({{{"prefab", "hud"}, {"name", "HUD"}}});
  WriteScene("Hud", objects);
  Load("Hud");
  GetEngine().Module<AudioSystem>().SetOutput(&recorder);
  Step();
  ASSERT_TRUE(SoundManager::Instance);
  std::set<std::string> clips;
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.field);
    recorder.Clear();
    for (int i = 0; i < 60; ++i) (Manager().*effect.play)();
    std::set<std::string> variants;
    for (const OneShot& shot : recorder.Played()) {
      variants.insert(shot.clip->Name());
      EXPECT_GT(shot.clip->Samples().size(), 100u);
    }
    EXPECT_GE(variants.size(), 2u);
    for (const std::string& variant : variants) EXPECT_TRUE(clips.insert(variant).second) << variant << " is shared";
  }
}

}  // namespace
}  // namespace tc
