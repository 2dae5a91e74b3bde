// PlayFixture: a headless run on a 1080 × 1920 screen with scenes written per test — a level with
// the player, the HUD and its result screens, the camera rig and a start-up scene — plus helpers
// to read the haptic pulses and the log.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/event_journal.h"
#include "engine/platform/game_trace.h"
#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {

// The level's player as the tests read it back: its speed, its tool's scale while shown, its
// clipper's radius before the growth per level, and its badge's height above it.
inline constexpr float kPlayerMovementSpeed = 250;
// Used for all three axes of the tool's scale, so the tool is scaled evenly.
inline constexpr float kPlayerToolScale = 0.5f;
inline constexpr float kPlayerClipperRadius = 0.6f;
// A local height: the badge is a child of the player and moves with it.
inline constexpr float kPlayerBadgeHeight = 2.5f;

// A number as scene JSON spells it.
inline std::string JsonNumber(float value) { return nlohmann::json(value).dump(); }

// The objects of a small level: controller, ground kind, camera rig, player, HUD with both
// result screens. Tests add their own objects to the list.
inline nlohmann::json LevelObjects() {
  // Numbers are spliced into the JSON as text. A float is widened to double before it is printed,
  // so 0.6f becomes 0.6000000238418579, which narrows back to exactly 0.6f when read as a float;
  // tests can therefore compare with the constants above.
  const std::string toolScale = JsonNumber(kPlayerToolScale);
  // Each call parses a fresh list, so a test may change its copy freely. Components refer to
  // objects by full path, such as "/HUD/Win/RewardPanel/Reward", so renaming or moving a node
  // means changing every path through it. The GameController stays first, because CrownAndTutorial
  // removes it by position. The raw string is closed and reopened around each spliced number.
  return nlohmann::json::parse(R"([
    {"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Terrain", "components": [{"type": "TerrainController", "Type": "Sand"}]},
    {"name": "CameraRig", "components": [
      {"type": "Animator"},
      {"type": "VirtualCamera", "_follow": "/Player", "_followOffset": [0, 10, -10]},
      {"type": "CameraControl", "_playCamera": "/CameraRig", "_cameraSwitchAnimator": "/CameraRig"}]},
    {"name": "PlayerPointer"},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "Rigidbody", "_useGravity": false, "_freezePositionY": true, "_drag": 5},
      {"type": "SphereCollider", "_isTrigger": true, "_radius": 0.5},
      {"type": "Animator"},
      {"type": "Player", "_movementSpeed": )" +
                               JsonNumber(kPlayerMovementSpeed) +
                               R"(, "_playerPointer": "/PlayerPointer", "_rigidbody": "/Player",
       "_model": "/Player/Model", "_keyParent": "/Player/Model/KeyHolder", "_crownHeadPoint": "/Player/Model/CrownPoint",
       "_animator": "/Player", "_levelInfo": "/Player/Badge", "_clipper": "/Player/Clipper",
       "_tools": ["/Player/Model/Tool"], "_toolsFx": ["/Player/Model/Tool/Fx"]}],
     "children": [
      {"name": "Model", "children": [
        {"name": "KeyHolder", "position": [0, 1, -0.5]},
        {"name": "CrownPoint", "position": [0, 2, 0]},
        {"name": "Tool", "position": [0, 0.5, 0.8], "scale": [)" +
                               toolScale + ", " + toolScale + ", " + toolScale + R"(], "components": [
          {"type": "SphereCollider", "_isTrigger": true, "_radius": 0.3},
          {"type": "Tool", "_isPlayerTool": true}],
         "children": [{"name": "Fx", "components": [{"type": "ParticleSystem"}]}]}]},
      {"name": "Badge", "position": [0, )" +
                               JsonNumber(kPlayerBadgeHeight) + R"(, 0], "components": [
        {"type": "PlayerLevel", "_anchor": "/Player", "_levelTextTransform": "/Player/Badge/Number",
         "_levelText": "/Player/Badge/Number"}],
       "children": [{"name": "Number", "components": [{"type": "Text3D"}]}]},
      {"name": "Clipper", "components": [{"type": "RuntimeCircleClipper", "radius": )" +
                               JsonNumber(kPlayerClipperRadius) + R"(}]}]},
    {"name": "HUD", "components": [
      {"type": "Canvas"},
      {"type": "GameUI", "_progressPanel": "/HUD/Progress", "_progressFiller": "/HUD/Progress/Filler",
       "_progressLabel": "/HUD/Progress/Label",
       "_tutorialSwipe": "/HUD/Swipe", "_joystickPanel": "/HUD/Joystick", "_joystickCircle": "/HUD/Joystick/Knob",
       "_winPanel": "/HUD/Win", "_losePanel": "/HUD/Lose", "_blackCurtain": "/HUD/Curtain"}],
     "children": [
      {"name": "Progress", "position": [0, 800, 0], "children": [
        {"name": "Filler", "components": [{"type": "UiImage", "_filled": true}]},
        {"name": "Label", "components": [{"type": "UiText"}]}]},
      {"name": "Swipe", "components": [{"type": "UiImage", "_raycastTarget": false}]},
      {"name": "Joystick", "active": false, "children": [{"name": "Knob", "components": [{"type": "UiImage"}]}]},
      {"name": "Curtain", "components": [{"type": "UiImage", "_size": [1080, 1920]}]},
      {"name": "Win", "components": [
        {"type": "WinPanel", "_blackCurtain": "/HUD/Win/Curtain", "_finishBackground": "/HUD/Win/Background",
         "_rewardMoneyText": "/HUD/Win/RewardPanel/Reward", "_finishHeadPanel": "/HUD/Win/Head",
         "_finishSkinHeadPanel": "/HUD/Win/SkinHead", "_finishButton": "/HUD/Win/Continue", "_x5Button": "/HUD/Win/X5",
         "_finishRewardPanel": "/HUD/Win/RewardPanel", "_newSkinPanel": "/HUD/Win/SkinProgress",
         "_newSkinOpenedLogo": "/HUD/Win/SkinLogo", "_newSkinOpenedShine": "/HUD/Win/SkinShine",
         "_getSkinButton": "/HUD/Win/GetSkin", "_youClaimedTextObject": "/HUD/Win/Claimed",
         "_noThanksButton": "/HUD/Win/NoThanks", "_newSkinFiller": "/HUD/Win/SkinProgress/Filler",
         "_newSkinCounter": "/HUD/Win/SkinProgress/Counter", "_newSkinCounterShadow": "/HUD/Win/SkinProgress/Shadow",
         "_newSkinFillerLogo": "/HUD/Win/SkinProgress/Logo", "_newSkins": ["skin-a", "skin-b", "skin-c"]}],
       "children": [
        {"name": "Background", "components": [{"type": "UiImage", "_size": [1080, 1920]}]},
        {"name": "Head", "active": false, "position": [0, 600, 0], "components": [{"type": "UiText"}]},
        {"name": "SkinHead", "active": false, "position": [0, 600, 0], "components": [{"type": "UiText"}]},
        {"name": "RewardPanel", "active": false, "children": [
          {"name": "Reward", "components": [{"type": "UiText"}], "children": [
            {"name": "Shadow", "components": [{"type": "UiText"}]}]}]},
        {"name": "SkinProgress", "position": [0, -200, 0], "children": [
          {"name": "Filler", "components": [{"type": "UiImage", "_filled": true}]},
          {"name": "Counter", "components": [{"type": "UiText"}]},
          {"name": "Shadow", "components": [{"type": "UiText"}]},
          {"name": "Logo", "components": [{"type": "UiImage"}]}]},
        {"name": "Continue", "active": false, "position": [0, -600, 0], "components": [{"type": "UiImage"}]},
        {"name": "X5", "active": false, "position": [0, -750, 0], "components": [{"type": "UiImage"}]},
        {"name": "SkinLogo", "active": false, "components": [{"type": "UiImage"}]},
        {"name": "SkinShine", "active": false, "components": [{"type": "UiImage"}]},
        {"name": "GetSkin", "active": false, "position": [0, -600, 0], "components": [{"type": "UiImage"}]},
        {"name": "NoThanks", "active": false, "position": [0, -750, 0], "components": [{"type": "UiImage"}]},
        {"name": "Claimed", "active": false, "components": [{"type": "UiText"}]},
        {"name": "Curtain", "active": false, "components": [{"type": "UiImage", "_size": [1080, 1920]}]}]},
      {"name": "Lose", "active": false, "components": [
        {"type": "LosePanel", "_loseBackground": "/HUD/Lose/Background", "_blackCurtain": "/HUD/Lose/Curtain",
         "_tryAgainText": "/HUD/Lose/TryAgain", "_revivePanel": "/HUD/Lose/Revive",
         "_reviveButton": "/HUD/Lose/ReviveButton", "_retryButton": "/HUD/Lose/Retry", "_skipButton": "/HUD/Lose/Skip",
         "_cause": "/HUD/Lose/Cause", "_causeIcon": "/HUD/Lose/Cause/Icon", "_causeText": "/HUD/Lose/Cause/Text"}],
       "children": [
        {"name": "Background", "components": [{"type": "UiImage", "_size": [1080, 1920]}]},
        {"name": "TryAgain", "active": false, "position": [0, 500, 0], "components": [{"type": "UiText"}]},
        {"name": "Revive", "components": [{"type": "UiImage"}]},
        {"name": "ReviveButton", "position": [0, -300, 0], "components": [{"type": "UiImage"}]},
        {"name": "Retry", "active": false, "position": [0, -500, 0], "components": [{"type": "UiImage"}]},
        {"name": "Skip", "active": false, "position": [0, -700, 0], "components": [{"type": "UiImage"}]},
        {"name": "Cause", "active": false, "position": [0, 150, 0], "children": [
          {"name": "Icon", "components": [{"type": "UiText"}]},
          {"name": "Text", "components": [{"type": "UiText"}]}]},
        {"name": "Curtain", "active": false, "components": [{"type": "UiImage", "_size": [1080, 1920]}]}]}]}
  ])");
}

// The same level with a full-screen touch area that starts steering when a finger goes down and
// ends it when it lifts, as the shipped HUD has.
inline nlohmann::json LevelObjectsWithTouchArea() {
  // The image covers the whole 1080 × 1920 screen with alpha 0, so it takes up the area without
  // being seen. Its two events call GameUI on /HUD by method name, so those names must match the
  // ones the component offers.
  const nlohmann::json touchArea = nlohmann::json::parse(R"({
    "name": "TouchArea", "components": [
      {"type": "UiImage", "_size": [1080, 1920], "_color": [0, 0, 0, 0]},
      {"type": "TouchArea",
       "_onPointerDown": [{"target": "/HUD", "component": "GameUI", "method": "StartMovePlayer"}],
       "_onPointerUp": [{"target": "/HUD", "component": "GameUI", "method": "FinishMovePlayer"}]}]})");
  nlohmann::json objects = LevelObjects();
  // Objects are taken by reference, so the insert changes the list that is returned. It grows the
  // HUD's own children, not the array being walked, which keeps the loop's iterators valid.
  for (auto& object : objects) {
    // Under everything else of the HUD, so the curtain and the screens cover it.
    if (object["name"] == "HUD") object["children"].insert(object["children"].begin(), touchArea);
  }
  return objects;
}

// Base for tests that play the game without a window. The constructor sets up a temporary assets
// folder and a runner reading from it; a test then writes scenes there as JSON, loads one by name,
// steps frames and inspects the result through Object, Get and the counting helpers. GoogleTest
// makes a new fixture for each test, so scenes, journal, trace and log lines start afresh every
// time.
class PlayFixture : public testing::Test {
 protected:
  // With the game's assets, scenes may instance the game's own prefabs and play its sounds.
  explicit PlayFixture(bool withGameAssets = false) {
    // Made before any scene is written, since opening a file stream does not create missing
    // folders.
    std::filesystem::create_directories(_assets / "scenes");
    if (withGameAssets) {
      for (const char* shared : {"prefabs", "sounds", "materials.json"}) {
        // Links rather than copies, and only for these three entries: "scenes" stays a real folder
        // of the test's own, so WriteScene never writes among the game's scenes. A link that
        // cannot be made throws, which fails the test before it starts.
        std::filesystem::create_symlink(RunnerOptions::DefaultAssetsFolder() / shared, _assets / shared);
      }
    }
    RunnerOptions options;
    options.assetsFolder = _assets.Path();
    // The same size as the full-screen images in LevelObjects, such as the curtains and
    // backgrounds; change them together.
    options.screen = Screen{1080, 1920};
    runner = std::make_unique<HeadlessRunner>(options);
    // The fixture keeps its own pointer to this sink, which is how LogCount reads the lines
    // afterwards.
    runner->GetPlatform().Log().AddSink(logLines);
  }
  // Members are destroyed in reverse order of declaration, so _assets, declared last, would go
  // first. Resetting the runner here ends it while its assets folder still exists.
  ~PlayFixture() override { runner.reset(); }

  Engine& GetEngine() { return runner->GetEngine(); }
  KeyValueStore& Store() { return GetEngine().Store(); }

  void WriteScene(const std::string& name, const nlohmann::json& objects) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and a Load right after reads it whole. Writing a name again replaces the earlier scene.
    std::ofstream(_assets / "scenes" / (name + ".json")) << nlohmann::json{{"objects", objects}}.dump(2);
  }
  // A start-up scene holding only the manager, with these level scenes.
  void WriteBoot(const nlohmann::json& sceneNames) {
    // The scene names go in as given and their order counts, the first being the level a launch
    // opens. Two bare strings in braces, as LaunchWith passes them, make a JSON array; only a list
    // of key and value pairs would become an object.
    WriteScene("Boot", nlohmann::json::array(
                           {{{"name", "GlobalGameManager"},
                             {"components", {{{"type", "GlobalGameManager"}, {"_sceneNames", sceneNames}}}}}}));
  }
  void Load(const std::string& name) {
    std::string error;
    // A failed ASSERT returns from Load only, not from its caller, so the test goes on with its
    // next statement. The loader's message is added to the failure.
    ASSERT_TRUE(runner->LoadScene(name, &error)) << error;
  }
  // Writes the level (with extra objects) as "Level" and loads it, with a first frame run.
  void LoadLevel(const nlohmann::json& extra = nlohmann::json::array()) {
    // Goes straight to the level without Boot, so the scene has no GlobalGameManager unless extra
    // brings one. Extra objects are appended, which leaves the base objects at their usual places.
    nlohmann::json objects = LevelObjects();
    for (const auto& object : extra) objects.push_back(object);
    WriteScene("Level", objects);
    Load("Level");
    Step();
  }
  // Boot, then its first level: the way a run starts.
  void Launch(const nlohmann::json& extra = nlohmann::json::array()) {
    nlohmann::json objects = LevelObjects();
    for (const auto& object : extra) objects.push_back(object);
    LaunchWith(objects);
  }
  // The same with the level's whole object list given.
  void LaunchWith(const nlohmann::json& objects) {
    WriteScene("Level", objects);
    // The second level is a copy of the first, so a test that moves on to it finds the same
    // objects at the same paths.
    WriteScene("Next", objects);
    WriteBoot({"Level", "Next"});
    Load("Boot");
    // Lets Boot's manager bring up the first level, so that callers can use the level's objects
    // and Instance pointers as soon as this returns.
    Step(2);
  }

  void Step(int frames = 1) { runner->Step(frames); }
  // Counts 60 frames to the second and rounds to the nearest whole frame: 0.45 gives 27 and 1.05
  // gives 63. The added 0.5 keeps a product that lands just under a whole number from losing a
  // frame to the cast.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  bool StepUntil(const std::function<bool()>& done, int maxFrames) { return runner->StepUntil(done, maxFrames); }
  double Now() { return GetEngine().GetTime().time; }

  // Needs a running level with a Player in it, so call it after LoadLevel or a launch.
  Player& GetPlayer() { return *Player::Instance; }
  // Takes a full path from the scene's root, which must exist. Inactive objects are found too,
  // which lets tests ask a hidden screen for ActiveSelf().
  GameObject& Object(const std::string& path) {
    GameObject* found = GetEngine().Find(path);
    // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
    // returns a reference. The path is printed to show which lookup failed.
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // Looks on the object at the path itself, so name the child that carries the component: the
  // badge's text is at "/Player/Badge/Number", not at "/Player/Badge".
  template <class T>
  T& Get(const std::string& path) {
    T* found = Object(path).GetComponent<T>();
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }

  // Haptic pulses of one kind ("light", "medium", "failure") so far.
  int Pulses(const std::string& type) {
    // Counts from the start of the run, so to check a single action compare the count before and
    // after it. Haptic entries are told apart by "type", where JournalCount goes by "event";
    // entries lacking a key fall back to an empty string and do not match.
    int count = 0;
    for (const auto& entry : runner->GetPlatform().Journal().Entries()) {
      if (entry.value("service", "") == "haptics" && entry.value("type", "") == type) ++count;
    }
    return count;
  }
  // Journal entries of one service and event ("publisher", "levelFinished").
  int JournalCount(const std::string& service, const std::string& event) {
    int count = 0;
    for (const auto& entry : runner->GetPlatform().Journal().Entries()) {
      if (entry.value("service", "") == service && entry.value("event", "") == event) ++count;
    }
    return count;
  }
  // The trace's entries of `event` so far, in order.
  std::vector<nlohmann::json> Traced(const std::string& event) {
    // The entries are copied, so a list taken earlier stays as it was while the game goes on
    // tracing.
    std::vector<nlohmann::json> entries;
    for (const auto& entry : runner->GetPlatform().Trace().Entries()) {
      if (entry.value("event", "") == event) entries.push_back(entry);
    }
    return entries;
  }
  // The last of them; null when there is none.
  nlohmann::json LastTraced(const std::string& event) {
    std::vector<nlohmann::json> entries = Traced(event);
    // With nothing traced, a lookup such as LastTraced("crown")["who"] on the null result gives
    // null again, so the test fails at its comparison instead of breaking off.
    return entries.empty() ? nlohmann::json() : entries.back();
  }
  // Counts lines, not occurrences: a line holding the fragment twice counts once. The match is
  // case-sensitive and may fall anywhere in the line.
  int LogCount(const std::string& fragment) {
    int count = 0;
    for (const std::string& line : logLines->Lines()) {
      if (line.find(fragment) != std::string::npos) ++count;
    }
    return count;
  }

  // Created before the constructor's body runs, which hands it to the runner's log.
  std::shared_ptr<MemoryLogSink> logLines = std::make_shared<MemoryLogSink>();
  std::unique_ptr<HeadlessRunner> runner;

 private:
  TempFolder _assets;
};

// Compares axis by axis, not by distance, so a failure shows which coordinate is off, and all
// three are checked even if the first fails. The tolerance is absolute: by default 1.5 matches
// anything from about 1.499 to 1.501.
inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace tc
