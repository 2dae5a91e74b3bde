// The human bot: the perfect bot's play through a person's reaction time and hand, drawn from the
// run's seed.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "autoplay/autoplay_bot.h"
#include "autoplay/human_limits.h"
#include "autoplay/level_session.h"
#include "engine/render/camera_view.h"
#include "engine/render/see_through_marker.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "game/world/key_door.h"
#include "tests/autoplay/levels/map_run.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

constexpr float kFrame = 1.0f / 60;

// Two rooms: a key off to the side, the door, and the crown beyond.
constexpr const char* kKeyAndDoor =
    "map:\n"
    "#########\n"
    "#___C___#\n"
    "#.......#\n"
    "####D####\n"
    "#.......#\n"
    "#.K.....#\n"
    "#___P___#\n"
    "#########\n";

TEST(HumanBot, PlaysTheFirstLevelDifferentlyForEverySeed) {
  std::set<double> times;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    RunnerOptions options;
    options.seed = seed;
    HeadlessRunner runner(options);
    std::string error;
    ASSERT_TRUE(runner.LoadScene("Tutorial", &error)) << error;
    LevelSession session(runner, BotKind::Human);
    std::vector<LevelOutcome> outcomes = session.Play(1, kMaxSecondsPerMapLevel);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].won) << "seed " << seed << ": " << outcomes[0].Line();
    times.insert(outcomes[0].seconds);
  }
  EXPECT_GE(times.size(), 3u) << "most seeds take a time of their own";
}

TEST(HumanBot, WinsASmallLevelWithAKeyAndADoor) {
  TempFolder folder;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    MapRun run = PlayMap(folder, "KeyAndDoor", kKeyAndDoor, seed, BotKind::Human);
    EXPECT_TRUE(run.outcome.won) << "seed " << seed << ": " << run.outcome.Line();
    EXPECT_EQ(run.Events("key").size(), 1u) << "seed " << seed;
  }
}

// The game time of the first frame at which `bot` has a goal to steer to.
double FirstPlanTime(const std::string& level, BotKind kind, std::uint64_t seed) {
  RunnerOptions options;
  options.seed = seed;
  HeadlessRunner runner(options);
  std::string error;
  EXPECT_TRUE(runner.LoadScene(level, &error)) << error;
  AutoplayBot bot(runner.GetEngine(), BotSettings{kind, seed});
  bool planned = runner.StepUntil(
      [&] {
        bot.BeforeFrame();
        return bot.Plan().has_value();
      },
      600);
  EXPECT_TRUE(planned);
  return runner.GetEngine().GetTime().unscaledTime;
}

TEST(HumanBot, TheFirstGoalIsActedOnOnlyAReactionTimeAfterItShowed) {
  TempFolder folder;
  std::string level = (folder / "KeyAndDoor.level").string();
  std::ofstream(level) << kKeyAndDoor;
  // Until the first touch the level plays alike for both bots: the perfect one plans at once.
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    double delay = FirstPlanTime(level, BotKind::Human, seed) - FirstPlanTime(level, BotKind::Perfect, seed);
    EXPECT_GE(delay, kFastestReaction) << "seed " << seed;
    EXPECT_LE(delay, kSlowestReaction + 1.5 * kFrame) << "seed " << seed;
  }
}

// A wide first room whose key lies far off to the side, out of the view the level opens with.
constexpr const char* kKeyOutOfView =
    "map:\n"
    "#################\n"
    "#_______C_______#\n"
    "#...............#\n"
    "#######D#########\n"
    "#...............#\n"
    "#.K.............#\n"
    "#_______P_______#\n"
    "#################\n";

// Is the key's see-through marker on the screen of the steady game view?
bool KeyMarkerOnScreen(Engine& engine) {
  std::optional<Mat4> viewProjection = MainViewProjection(engine, Shake::LeftOut);
  Key* key = engine.FindFirst<Key>();
  if (!viewProjection || !key) return false;
  for (const SeeThroughMarker* marker : key->GetGameObject().GetComponentsInChildren<SeeThroughMarker>()) {
    const Node* model = marker->ShownModel();
    if (!model) continue;
    Vec4 clip = *viewProjection * Vec4(model->Position(), 1);
    if (clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w) return true;
  }
  return false;
}

TEST(HumanBot, AnUnseenBuriedKeyIsLookedForNotMadeFor) {
  TempFolder folder;
  std::string level = (folder / "KeyOutOfView.level").string();
  std::ofstream(level) << kKeyOutOfView;
  for (std::uint64_t seed = 1; seed <= 3; ++seed) {
    RunnerOptions options;
    options.seed = seed;
    HeadlessRunner runner(options);
    Engine& engine = runner.GetEngine();
    std::string error;
    ASSERT_TRUE(runner.LoadScene(level, &error)) << error;
    AutoplayBot bot(engine, BotSettings{BotKind::Human, seed});
    bool markerSeen = false;
    bool searched = false;
    bool keyTaken = runner.StepUntil(
        [&] {
          markerSeen = markerSeen || KeyMarkerOnScreen(engine);
          bot.BeforeFrame();
          if (bot.Plan() && bot.Plan()->what == "key") {
            EXPECT_TRUE(markerSeen) << "seed " << seed << ": made for the key before it was on screen";
          }
          searched = searched || (bot.Plan() && bot.Plan()->what == "ground not yet seen");
          return Player::Instance && Player::Instance->HasKey;
        },
        60 * 60);
    EXPECT_TRUE(keyTaken) << "seed " << seed;
    EXPECT_TRUE(searched) << "seed " << seed << ": the key was in view from the start";
  }
}

TEST(ReactionDelay, ANewGoalTakesOverOnlyAfterAReactionTimeWhileAMovingOneIsFollowed) {
  const Goal key{Vec3(5, 0, 5), "key"};
  const Goal door{Vec3(-6, 0, 12), "door"};
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Random random(seed);
    ReactionDelay reaction(random);
    // The plan starts on the key, held long enough to be taken in.
    double now = 0;
    for (; now < 0.5; now += kFrame) reaction.Plan(key, now);
    ASSERT_TRUE(reaction.Plan(key, now)) << "seed " << seed;
    // The key moving on a little (carried, say) is followed at once.
    Goal moved{key.position + Vec3(0.5f, 0, 0), "key"};
    EXPECT_EQ(reaction.Plan(moved, now)->position, moved.position) << "seed " << seed;
    // The door comes up: the old plan holds for at least the fastest reaction, at most the slowest.
    double shown = now;
    std::optional<double> switched;
    for (; now < shown + 1; now += kFrame) {
      std::optional<Goal> plan = reaction.Plan(door, now);
      if (!switched && plan && plan->position == door.position) switched = now - shown;
    }
    ASSERT_TRUE(switched) << "seed " << seed;
    EXPECT_GE(*switched, kFastestReaction) << "seed " << seed;
    EXPECT_LE(*switched, kSlowestReaction + kFrame) << "seed " << seed;
  }
}

TEST(WobblyFinger, TurnsPastANewAimAndSettlesNearIt) {
  constexpr float kPi = 3.14159265f;
  for (std::uint64_t seed = 1; seed <= 10; ++seed) {
    Random random(seed);
    WobblyFinger finger(random);
    finger.Press(Vec2(1, 0));
    for (int i = 0; i < 60; ++i) finger.Follow(Vec2(1, 0), 150, kFrame);
    // A quarter turn: the finger swings beyond it before it settles.
    float furthest = 0;
    float settled = 0;
    for (int i = 0; i < 120; ++i) {
      Vec2 at = finger.Follow(Vec2(0, 1), 150, kFrame);
      float angle = std::atan2(at.y, at.x);
      furthest = std::max(furthest, angle);
      settled = angle;
      EXPECT_NEAR(glm::length(at), 150, 150 * 0.31f);
    }
    EXPECT_GT(furthest, kPi / 2 + 0.05f) << "seed " << seed << ": no overshoot";
    EXPECT_NEAR(settled, kPi / 2, 0.5f) << "seed " << seed;
  }
}

}  // namespace
}  // namespace tc
