// The pause panel, driven by touches as a player drives it: the corner button stops game time and
// the physics until Resume, each switch shows its effect in what is heard or felt, and the store
// keeps the switches for the next run.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_recorder.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/virtual_camera.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/ui_element.h"
#include "engine/ui/ui_text.h"
#include "game/audio/sound_manager.h"
#include "game/camera/camera_control.h"
#include "game/core/game_settings.h"
#include "game/core/haptic_gate.h"
#include "game/ui/pause_panel.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

// The shipped pause prefab over the test level's HUD, and a sound manager with the shipped music.
const nlohmann::json kPauseAndSound = nlohmann::json::parse(R"([
  {"name": "Overlay", "components": [{"type": "Canvas", "_sortOrder": 2}], "children": [
    {"name": "Plain", "position": [0, -700, 0], "components": [
      {"type": "UiImage", "_size": [300, 120]}, {"type": "ParticleSystem"},
      {"type": "Button", "_onClick": [{"target": "/Overlay/Plain", "component": "ParticleSystem", "method": "Play"}]}]},
    {"prefab": "pause_panel", "name": "Pause"}]},
  {"name": "Sound", "components": [
    {"type": "AudioSource"},
    {"type": "SoundManager", "_bowHit": ["BowHit1"], "_buttonClick": "ButtonClick"},
    {"type": "MusicPlayer", "_loops": ["MusicSand"]}]}
])");

// Every test plays the loaded level through touches and reads the outcome from the recorder, the
// engine or the panel's labels. The helpers build on each other: OpenPanel calls TapOn, which
// finds the centre of an element and calls Tap, which steps the engine. Counts in the recorder run
// on from the loading of the level, so tests compare them with a count taken just before.
class PausePanelTest : public PlayFixture {
 protected:
  PausePanelTest() : PlayFixture(true) {
    // The recorder must be in place before the level loads, or the music cue that starts with the
    // level would be missed.
    GetEngine().Module<AudioSystem>().SetOutput(&recorder);
    LoadLevel(kPauseAndSound);
  }
  // The engine belongs to the base class and outlives the recorder, a member of this class, so the
  // audio system has to let go of it here.
  ~PausePanelTest() override { GetEngine().Module<AudioSystem>().SetOutput(nullptr); }

  // Press and release each get a step of their own, so the engine sees the finger down in one
  // update and up in the next.
  void Tap(Vec2 position) {
    GetEngine().GetInput().PressAt(position);
    Step();
    GetEngine().GetInput().Release();
    Step();
  }
  void TapOn(const std::string& path) {
    // The path must name an object with a UiElement. Its centre is in canvas units, while a press
    // is given in screen units, hence the mapping.
    const UiElement& element = *Object(path).GetComponent<UiElement>();
    Tap(CanvasMapping::ForScreen(GetEngine().GetScreen()).ToScreen(element.GetCanvasRect().centre));
  }
  void OpenPanel() {
    TapOn("/Overlay/Pause/PauseButton");
    // A fatal assertion in a helper leaves only the helper; the calling test runs on.
    ASSERT_TRUE(Panel().IsShown());
  }
  // Looked up anew on each call, so that after a restart it gives the current panel and not one
  // from the level before.
  PausePanel& Panel() { return *PausePanel::Instance; }
  std::string Label(const std::string& button) {
    return Get<UiText>("/Overlay/Pause/Panel/" + button + "/Label").Text();
  }
  // An arrow landing at the player's feet: an effect heard at full volume.
  int HeardArrows() {
    // No step is taken between the two counts, so the difference holds only what this one call
    // puts out.
    int before = recorder.CountOf("BowHit1");
    SoundManager::Instance->BowHitAt(GetPlayer().GetNode().Position());
    return recorder.CountOf("BowHit1") - before;
  }

  AudioRecorder recorder;
};

TEST_F(PausePanelTest, TheCornerButtonStopsGameTimeAndThePhysicsUntilResume) {
  Rigidbody& body = Get<Rigidbody>("/Player");
  body.SetVelocity(Vec3(3, 0, 0));
  OpenPanel();
  EXPECT_TRUE(Object("/Overlay/Pause/Panel").ActiveInHierarchy());
  double pausedAt = Now();
  Vec3 pausedPlace = GetPlayer().GetNode().Position();
  // Pushed again while paused: standing still for 60 steps then shows that the physics is stopped,
  // not that the body had come to rest.
  body.SetVelocity(Vec3(3, 0, 0));
  Step(60);
  EXPECT_EQ(Now(), pausedAt);
  ExpectNear(GetPlayer().GetNode().Position(), pausedPlace);
  // A touch on the dimmed game behind the panel does not start play.
  Tap(Vec2(540, 300));
  EXPECT_TRUE(Panel().IsShown());

  TapOn("/Overlay/Pause/Panel/Resume");
  EXPECT_FALSE(Panel().IsShown());
  EXPECT_FALSE(Object("/Overlay/Pause/Panel").ActiveInHierarchy());
  // A fresh push makes the movement checked below independent of what speed the pause left.
  body.SetVelocity(Vec3(3, 0, 0));
  Step(30);
  EXPECT_GT(Now(), pausedAt);
  EXPECT_GT(GetPlayer().GetNode().Position().x, pausedPlace.x + 0.1f);
}

TEST_F(PausePanelTest, EveryButtonClicksOnceWhateverItsBindingAsks) {
  // A button whose binding knows nothing of sound clicks all the same...
  int clicks = recorder.CountOf("ButtonClick");
  TapOn("/Overlay/Plain");
  EXPECT_EQ(recorder.CountOf("ButtonClick"), clicks + 1);
  // ...and one whose handler clicks too is heard once.
  TapOn("/Overlay/Pause/PauseButton");
  // The count is cumulative: from 0, the plain button makes it 1 and the pause button 2; a second
  // click from the handler would make it 3.
  EXPECT_EQ(recorder.CountOf("ButtonClick"), clicks + 2);
}

TEST_F(PausePanelTest, KeysAndLosingFocusOpenTheSamePanelAndAKeyClosesIt) {
  EXPECT_TRUE(TogglePauseOf(GetEngine()));
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_TRUE(GetEngine().Paused());
  EXPECT_TRUE(TogglePauseOf(GetEngine()));
  EXPECT_FALSE(GetEngine().Paused());
  PauseFor(GetEngine());
  // The repeated call must leave the panel open, where a toggle would have closed it.
  PauseFor(GetEngine());
  EXPECT_TRUE(Panel().IsShown());
  EXPECT_TRUE(GetEngine().Paused());
}

TEST_F(PausePanelTest, TheSoundSwitchSilencesEveryEffectAndSaysSo) {
  OpenPanel();
  EXPECT_EQ(Label("Sound"), "SOUND: ON");
  EXPECT_EQ(HeardArrows(), 1);
  // Counted after the panel is open, so the click of the corner button is not included.
  int clicks = recorder.CountOf("ButtonClick");
  TapOn("/Overlay/Pause/Panel/Sound");
  // The tap that switches the sound off is the last thing heard.
  EXPECT_EQ(recorder.CountOf("ButtonClick"), clicks + 1);
  EXPECT_EQ(Label("Sound"), "SOUND: OFF");
  EXPECT_EQ(HeardArrows(), 0);
  TapOn("/Overlay/Pause/Panel/Resume");
  EXPECT_EQ(HeardArrows(), 0);
  // Resume was tapped with the sound off and adds nothing to the count.
  EXPECT_EQ(recorder.CountOf("ButtonClick"), clicks + 1);
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Sound");
  EXPECT_EQ(Label("Sound"), "SOUND: ON");
  EXPECT_EQ(HeardArrows(), 1);
}

TEST_F(PausePanelTest, TheMusicSwitchStopsTheLoopAndBringsItBack) {
  ASSERT_FALSE(recorder.MusicCues().empty());
  EXPECT_EQ(recorder.MusicCues().back().clip->Name(), "MusicSand");
  EXPECT_GT(recorder.MusicCues().back().volume, 0);
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Music");
  EXPECT_EQ(Label("Music"), "MUSIC: OFF");
  // A cue without a clip marks the music stopping.
  EXPECT_FALSE(recorder.MusicCues().back().clip);
  size_t cues = recorder.MusicCues().size();
  TapOn("/Overlay/Pause/Panel/Resume");
  Step(30);
  // An unchanged number of cues means that resuming did not start the loop again.
  EXPECT_EQ(recorder.MusicCues().size(), cues);
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Music");
  ASSERT_TRUE(recorder.MusicCues().back().clip);
  EXPECT_EQ(recorder.MusicCues().back().clip->Name(), "MusicSand");
}

TEST_F(PausePanelTest, TheVibrationSwitchStopsEveryPulse) {
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Vibration");
  EXPECT_EQ(Label("Vibration"), "VIBRATION: OFF");
  TapOn("/Overlay/Pause/Panel/Resume");
  // The three kinds are summed, so a pulse of any of them after the push would show.
  int pulses = Pulses("medium") + Pulses("light") + Pulses("failure");
  GetPlayer().GetPushed(GetPlayer().GetNode().Position() + Vec3(1, 0, 0));
  StepSeconds(2);
  EXPECT_EQ(Pulses("medium") + Pulses("light") + Pulses("failure"), pulses);

  GetEngine().Module<GameSettings>().Set(Setting::Vibration, true);
  GetEngine().Module<HapticGate>().PulseUngated(HapticType::Heavy);
  // The counter-check: with the switch on again, a pulse does arrive. Heavy is not in the sum
  // above, and this exact count needs the test to have had no heavy pulse before.
  EXPECT_EQ(Pulses("heavy"), 1);
}

TEST_F(PausePanelTest, TheEffectsSwitchKeepsTheViewSteady) {
  auto& camera = Get<VirtualCamera>("/CameraRig");
  CameraControl::Instance->CameraShake(2, 0.4f);
  Step(12);
  // The shake works while effects are on, so the zeros further down come from the switch.
  EXPECT_GT(camera.AmplitudeGain(), 0);
  Step(30);
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Effects");
  EXPECT_EQ(Label("Effects"), "EFFECTS: OFF");
  TapOn("/Overlay/Pause/Panel/Resume");
  CameraControl::Instance->CameraShake(2, 0.4f);
  for (int frame = 0; frame < 24; ++frame) {
    Step();
    // Checked after each step, since a look at the end alone would miss a shake that had already
    // died away.
    EXPECT_EQ(camera.AmplitudeGain(), 0);
  }
}

TEST_F(PausePanelTest, RestartLevelPlaysTheLevelAgainFromItsStart) {
  StepSeconds(1);
  OpenPanel();
  TapOn("/Overlay/Pause/Panel/Restart");
  EXPECT_FALSE(GetEngine().Paused());
  Step();
  EXPECT_TRUE(PausePanel::Instance);
  EXPECT_FALSE(Panel().IsShown());
}

TEST(PauseSettings, TheStoreKeepsTheSwitchesForTheNextRun) {
  TempFolder data;
  RunnerOptions options;
  options.dataFolder = data.Path();
  {
    // This runner is destroyed at the end of the block, before the second one opens the same data
    // folder.
    HeadlessRunner first(options);
    GameSettings& settings = first.GetEngine().Module<GameSettings>();
    for (Setting setting : {Setting::Sound, Setting::Music, Setting::Vibration, Setting::Effects}) {
      // With nothing stored yet, all four switches start on.
      EXPECT_TRUE(settings.IsOn(setting));
    }
    // Music is left on, so the second run must bring back a mixture: off, on, off, off. Neither
    // the defaults nor a store that turned everything off would pass.
    settings.Set(Setting::Sound, false);
    settings.Set(Setting::Vibration, false);
    settings.Set(Setting::Effects, false);
  }
  HeadlessRunner second(options);
  Engine& engine = second.GetEngine();
  const GameSettings& settings = engine.Module<GameSettings>();
  EXPECT_FALSE(settings.IsOn(Setting::Sound));
  EXPECT_TRUE(settings.IsOn(Setting::Music));
  EXPECT_FALSE(settings.IsOn(Setting::Vibration));
  EXPECT_FALSE(settings.EffectsShown());
  // Read at start and obeyed at once.
  EXPECT_FALSE(engine.Module<AudioSystem>().EffectsOn());
  EXPECT_TRUE(engine.Module<AudioSystem>().MusicOn());
}

}  // namespace
}  // namespace tc
