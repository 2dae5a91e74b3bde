// What the player feels: blasts near by and pushes shake the view, whoever is hurt flashes white,
// blasts, pushes, the key and the crown pulse the phone — and none of it changes how a level plays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/level_session.h"
#include "engine/platform/game_trace.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "engine/runner/headless_runner.h"
#include "game/core/game_settings.h"
#include "game/core/trace.h"
#include "game/flow/global_game_manager.h"
#include "game/flow/run_start.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

// Tells game events by hand and reads what the ScreenFeel component makes of them: the camera's
// shake gain, the emission of a mesh under the player, and the count of phone pulses. A second
// fixture puts the status HUD on a canvas and watches the scale of the money figure. The last test
// lets the bot play whole levels twice, with effects and without, and compares the traces. Effects
// are switched through GameSettings, which has to happen before the event they should silence.
const nlohmann::json kFeelAndAModel = nlohmann::json::parse(R"([
  {"name": "Feel", "components": [{"type": "ScreenFeel"}]},
  {"name": "Blast", "position": [2, 0, 0], "components": [{"type": "ParticleSystem"}]}
])");

class ScreenFeelTest : public PlayFixture {
 protected:
  ScreenFeelTest() {
    LoadLevel(kFeelAndAModel);
    // Something of the player's to flash.
    GameObject& body = GetEngine().CreateObject("Body", &GetPlayer().GetNode());
    // Added after the level is loaded, since it hangs under the player that the load brings in.
    body.AddComponent<MeshRenderer>();
  }
  float Shake() { return Get<VirtualCamera>("/CameraRig").AmplitudeGain(); }
  // The strongest shake over the next few frames.
  float ShakeOverAFewFrames() {
    // Starting from zero, a view that never shakes gives exactly 0, which the tests compare with
    // EXPECT_EQ. The maximum over 12 frames (0.2 s) is taken because the gain changes from frame
    // to frame.
    float strongest = 0;
    for (int frame = 0; frame < 12; ++frame) {
      Step();
      strongest = std::max(strongest, Shake());
    }
    return strongest;
  }
  Color PlayerEmission() {
    return Object("/Player/Body").GetComponent<MeshRenderer>()->GetMaterial().GetColor(kEmissionColorProperty);
  }
  // The event as the game tells it, from an object at `where`.
  void Tell(Vec3 where, const std::string& event, nlohmann::json fields) {
    // The object is moved first, because the event is told from its component and its distance
    // decides whether the view shakes.
    Object("/Blast").GetNode().SetPosition(where);
    TraceEvent(*Object("/Blast").GetComponent<ParticleSystem>(), event, std::move(fields));
  }
};

TEST_F(ScreenFeelTest, ABlastNearByShakesFlashesWhoItHitAndPulsesHeavyAndAFarOneDoesNeither) {
  Tell(Vec3(30, 0, 0), "trap", {{"who", "Rival1"}, {"kind", "Bomb"}, {"hit", nlohmann::json::array()}});
  EXPECT_EQ(ShakeOverAFewFrames(), 0);
  EXPECT_EQ(Pulses("heavy"), 0);

  Tell(Vec3(1, 0, 0), "trap", {{"who", "Rival1"}, {"kind", "Bomb"}, {"hit", {"Player"}}});
  // Read before any frame is stepped, so the flash has to be set as the event is told. Full white
  // adds up to 3 over the three channels, so 2.5 asks for nearly all of it.
  Color flash = PlayerEmission();
  EXPECT_GT(flash.r + flash.g + flash.b, 2.5f);
  EXPECT_GT(ShakeOverAFewFrames(), 0.5f);
  EXPECT_EQ(Pulses("heavy"), 1);
  StepSeconds(0.3);
  EXPECT_EQ(PlayerEmission(), Color(0));
}

TEST_F(ScreenFeelTest, TheKeyPulsesLightTheCrownHeavyAndAPushShakesTheView) {
  Tell(Vec3(0), "key", {{"who", "Player"}});
  EXPECT_EQ(Pulses("light"), 1);
  Tell(Vec3(0), "key", {{"who", "Rival1"}});
  // Pulse counts add up over a test: still 1 means that a rival's key gave no pulse.
  EXPECT_EQ(Pulses("light"), 1);
  Tell(Vec3(0), "pushed", {{"who", "Player"}, {"by", "Rival1"}});
  EXPECT_GT(ShakeOverAFewFrames(), 0.5f);
  Tell(Vec3(0), "crown", {{"who", "Player"}});
  // Read after the push as well as the crown, so the two together may give one heavy pulse only.
  EXPECT_EQ(Pulses("heavy"), 1);
}

TEST_F(ScreenFeelTest, WithEffectsOffNothingShakesOrFlashesButThePhoneStillPulses) {
  GetEngine().Module<GameSettings>().Set(Setting::Effects, false);
  Tell(Vec3(1, 0, 0), "trap", {{"who", "Rival1"}, {"kind", "Bomb"}, {"hit", {"Player"}}});
  EXPECT_EQ(PlayerEmission(), Color(0));
  EXPECT_EQ(ShakeOverAFewFrames(), 0);
  EXPECT_EQ(Pulses("heavy"), 1);
}

class MoneyPulseTest : public PlayFixture {
 protected:
  MoneyPulseTest() : PlayFixture(true) {
    Launch(nlohmann::json::array({{{"name", "Status"},
                                   {"components", {{{"type", "Canvas"}}}},
                                   {"children", {{{"prefab", "hud_status"}, {"name", "HudStatus"}}}}}}));
  }
  // The largest the money's figure grows over the next few frames.
  float LargestMoneyScale() {
    // At rest the figure's scale is 1, so 20 frames without a pulse give exactly 1.
    float largest = 0;
    for (int frame = 0; frame < 20; ++frame) {
      Step();
      largest = std::max(largest, Object("/Status/HudStatus/Money/Amount").GetNode().LocalScale().x);
    }
    return largest;
  }
};

TEST_F(MoneyPulseTest, TheMoneyPulsesWhenItChangesUnlessEffectsAreOff) {
  EXPECT_FLOAT_EQ(LargestMoneyScale(), 1);
  GlobalGameManager::Instance->Money += 10;
  EXPECT_GT(LargestMoneyScale(), 1.2f);
  // The figure has to be back at 1 before effects go off, or the rest of this pulse would be taken
  // for a new one below.
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(Object("/Status/HudStatus/Money/Amount").GetNode().LocalScale().x, 1);
  GetEngine().Module<GameSettings>().Set(Setting::Effects, false);
  GlobalGameManager::Instance->Money += 10;
  EXPECT_FLOAT_EQ(LargestMoneyScale(), 1);
}

// The bot plays levels full of blasts, pushes and fights, with effects and without.
std::vector<nlohmann::json> TraceOf(const char* level, bool effects) {
  HeadlessRunner runner;
  if (!effects) runner.GetEngine().Module<GameSettings>().ForceEffectsOff();
  std::string error;
  // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(StartRun(runner.GetEngine(), level, &error)) << error;
  LevelSession session(runner);
  session.Play(1, 120);
  // Handed back by value, since the runner that recorded the entries ends with this call. A runner
  // of its own for each run also keeps the two runs from sharing state.
  return runner.GetPlatform().Trace().Entries();
}

TEST(ScreenFeelLevels, TheTraceOfALevelIsTheSameWithEffectsOnAndOff) {
  for (const char* level : {"LampLight", "RocketRidge", "MonsterDen", "BlastPit"}) {
    std::vector<nlohmann::json> shown = TraceOf(level, true);
    std::vector<nlohmann::json> steady = TraceOf(level, false);
    // Two runs that recorded nothing would compare equal, so the trace must first have some
    // length.
    EXPECT_GT(shown.size(), 5u) << level;
    EXPECT_EQ(shown, steady) << level;
  }
}

}  // namespace
}  // namespace tc
