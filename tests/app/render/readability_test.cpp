// What a player must see, checked by pixels of off-screen renders of real levels: the digger in
// every win shot, the marker of every buried thing before it is dug up, a character behind a wall,
// the skins worn, the level number and money in play, and the cause on the lose screen. Skipped only where no GL
// context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/camera_placement.h"
#include "app/desktop/offscreen_view.h"
#include "app/screenshot.h"
#include "autoplay/autoplay_bot.h"
#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/render/camera.h"
#include "engine/render/keep_in_sight.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/ui_text.h"
#include "game/actors/digger_skin.h"
#include "game/core/stored_keys.h"
#include "game/flow/game_controller.h"
#include "game/flow/run_start.h"
#include "game/ui/win_panel.h"
#include "game/world/booster.h"
#include "game/world/key_door.h"

namespace tc {
namespace {

struct Frame {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Vec3 At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }
  // Pixels within `tolerance` of `colour` in the box [x0, x1) × [y0, y1), clipped to the frame.
  int CountNear(Vec3 colour, float tolerance, int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
        if (glm::length(At(x, y) - colour) < tolerance) ++count;
      }
    }
    return count;
  }
};

// The pixel (top row first) where a world point shows through the main camera.
std::optional<Vec2> OnScreen(Engine& engine, Vec3 world, int width, int height) {
  Camera* camera = engine.FindFirst<Camera>();
  std::optional<CameraPose> pose = MainCameraPose(engine);
  if (!camera || !pose) return std::nullopt;
  Vec4 clip = ProjectionMatrix(*camera, static_cast<float>(width) / static_cast<float>(height)) * ViewMatrix(*pose) *
              Vec4(world, 1);
  if (clip.w <= 0) return std::nullopt;
  Vec2 ndc = Vec2(clip) / clip.w;
  return Vec2((ndc.x * 0.5f + 0.5f) * static_cast<float>(width), (0.5f - ndc.y * 0.5f) * static_cast<float>(height));
}

class Readability : public testing::Test {
 protected:
  void Open(const std::string& level, int width, int height) {
    std::string error;
    view = OffscreenView::Create(width, height, &error);
    if (!view) GTEST_SKIP() << "no OpenGL 3.3 context can be created on this machine: " << error;
    RunnerOptions options;
    options.screen = Screen{width, height};
    runner.emplace(options);
    for (auto [key, value] : stored) runner->GetEngine().Store().SetInt(key, value);
    ASSERT_TRUE(StartRun(runner->GetEngine(), level, &error)) << error;
  }
  Engine& GetEngine() { return runner->GetEngine(); }
  // The first touch starts play and slides the level's opening card off the screen; a tap without
  // a drag leaves the digger where it stands.
  void StartPlayWithATap() {
    Input& input = GetEngine().GetInput();
    input.PressAt(Vec2(static_cast<float>(view->Width()) * 0.5f, static_cast<float>(view->Height()) * 0.25f));
    runner->Step();
    input.Release();
    runner->Step();
  }
  // With TC_SHOTS_DIR set, the frame is also kept there as `name`.png, to be looked at.
  Frame Render(const std::string& name) {
    view->Render(GetEngine());
    Frame frame{view->Width(), view->Height(), view->Pixels()};
    if (const char* folder = std::getenv("TC_SHOTS_DIR")) {
      std::string error;
      WritePng(std::filesystem::path(folder) / (name + ".png"), frame.width, frame.height, frame.rgba, &error);
    }
    return frame;
  }
  // The bot plays until the win screen comes up, then the screen is left to settle untouched.
  bool PlayToTheWinScreen() {
    AutoplayBot bot(GetEngine());
    for (int frame = 0; frame < 60 * 60; ++frame) {
      bot.BeforeFrame();
      runner->Step();
      if (GetEngine().FindFirst<WinPanel>()) {
        runner->Step(75);
        return true;
      }
    }
    return false;
  }

  std::vector<std::pair<std::string, int>> stored;
  std::unique_ptr<OffscreenView> view;
  std::optional<HeadlessRunner> runner;
};

struct WinShot {
  const char* level;
  int width, height;
  // Worn from the store; 0 is the classic.
  int look;
  Vec3 bodyColour;
};

class WinShots : public Readability, public testing::WithParamInterface<WinShot> {};

// The win screen's panel fills the lower part of the screen: the digger and its crown show above it.
TEST_P(WinShots, TheDiggerAndTheCrownShowAboveThePanel) {
  const WinShot& c = GetParam();
  if (c.look != DiggerSkin::kClassicLook) {
    int skin = c.look - DiggerSkin::LookOfFinishSkin(0);
    stored = {{stored_keys::FinishSkinOpened(skin), 1},
              {std::string(stored_keys::kBatSkin), stored_keys::FinishSkinBatIndex(skin)}};
  }
  Open(c.level, c.width, c.height);
  if (!view) return;
  ASSERT_TRUE(PlayToTheWinScreen()) << c.level << " was not won";
  Frame frame = Render(std::string(c.level) + "-win-" + std::to_string(c.width) + "x" + std::to_string(c.height));
  // Above the reward, under the headline: the upper 45 % of the screen, the dimming included.
  int bottom = c.height * 45 / 100;
  Vec3 dimmed = c.bodyColour * 0.7f;
  int body = frame.CountNear(dimmed, 0.22f, 0, 0, c.width, bottom);
  // A 250th of the screen at least: a body half behind the crown's stand still shows that much.
  EXPECT_GT(body, c.width * c.height / 250) << c.level << ": the digger's colour is missing from the win shot";
  Vec3 gold = Vec3(1, 0.82f, 0.2f) * 0.7f;
  EXPECT_GT(frame.CountNear(gold, 0.2f, 0, c.height / 10, c.width, bottom), c.width * c.height / 1500)
      << c.level << ": no crown over the digger";
}

INSTANTIATE_TEST_SUITE_P(Levels, WinShots,
                         testing::Values(WinShot{"KeyLesson", 390, 844, 0, Vec3(0.2f, 0.55f, 1)},
                                         WinShot{"TwinChambers", 540, 960, 0, Vec3(0.2f, 0.55f, 1)},
                                         WinShot{"ToolShed", 390, 844, 1, Vec3(0.1f, 0.74f, 0.7f)},
                                         WinShot{"StoneSteps", 540, 960, 2, Vec3(0.88f, 0.9f, 0.95f)}),
                         [](const auto& info) { return std::string(info.param.level); });

// The lose screen's words and buttons fill the middle and the foot of the screen: the digger shows in
// its upper part, where the level was lost.
TEST_F(Readability, TheLoseShotShowsTheDiggerHighOnTheScreen) {
  Open("KeyLesson", 390, 844);
  if (!view) return;
  runner->Step(30);
  StartPlayWithATap();
  ASSERT_TRUE(GameController::Instance);
  GameController::Instance->GameOver();
  runner->Step(60);
  Frame frame = Render("KeyLesson-lose-390x844");
  int upper = frame.CountNear(Vec3(0.2f, 0.55f, 1) * 0.8f, 0.3f, 0, 0, frame.width, frame.height * 35 / 100);
  int lower = frame.CountNear(Vec3(0.2f, 0.55f, 1) * 0.8f, 0.3f, 0, frame.height * 35 / 100, frame.width, frame.height);
  EXPECT_GT(upper, 300) << "the digger is missing from the top of the lose shot";
  EXPECT_GT(upper, lower) << "the digger stands where the panel would cover it";
}

struct BuriedMark {
  const char* level;
  // Which kind of buried thing, and the colour its marker shows in.
  bool key;
  Vec3 colour;
};

class BuriedMarks : public Readability, public testing::WithParamInterface<BuriedMark> {};

// Before anyone digs, where each buried thing lies its own colour shows through the ground, ringed
// by the marker's dark outline.
TEST_P(BuriedMarks, EachBuriedThingShowsItsColourWhereItLies) {
  const BuriedMark& c = GetParam();
  Open(c.level, 540, 960);
  if (!view) return;
  runner->Step(30);
  StartPlayWithATap();
  runner->Step(30);
  Frame frame = Render(std::string(c.level) + "-buried");
  std::vector<Vec3> places;
  if (c.key) {
    for (Key* key : GetEngine().FindAll<Key>()) places.push_back(key->GetNode().Position());
  } else {
    for (Booster* booster : GetEngine().FindAll<Booster>()) places.push_back(booster->GetNode().Position());
  }
  ASSERT_FALSE(places.empty());
  int seen = 0;
  for (Vec3 place : places) {
    std::optional<Vec2> pixel = OnScreen(GetEngine(), place, frame.width, frame.height);
    if (!pixel || pixel->x < 0 || pixel->x >= frame.width || pixel->y < 0 || pixel->y >= frame.height) continue;
    int x = static_cast<int>(pixel->x), y = static_cast<int>(pixel->y);
    ++seen;
    EXPECT_GT(frame.CountNear(c.colour, 0.3f, x - 30, y - 30, x + 30, y + 30), 40)
        << c.level << ": no marker at pixel (" << x << ", " << y << ")";
    EXPECT_GT(frame.CountNear(Vec3(0.06f, 0.05f, 0.04f), 0.12f, x - 30, y - 30, x + 30, y + 30), 20)
        << c.level << ": no outline around the marker at (" << x << ", " << y << ")";
  }
  EXPECT_GT(seen, 0) << c.level << ": nothing buried in view at the start";
}

INSTANTIATE_TEST_SUITE_P(Levels, BuriedMarks,
                         testing::Values(BuriedMark{"KeyLesson", true, Vec3(1, 0.82f, 0.2f)},
                                         BuriedMark{"ToolShed", true, Vec3(1, 0.82f, 0.2f)},
                                         BuriedMark{"StoneSteps", true, Vec3(1, 0.82f, 0.2f)},
                                         BuriedMark{"RocketRidge", false, Vec3(0.35f, 0.95f, 0.45f)}),
                         [](const auto& info) {
                           return std::string(info.param.level) + (info.param.key ? "Key" : "Booster");
                         });

// A character behind a wall shows through it; the same wall hides anything else behind it.
TEST(SightLines, AWallBetweenTheCameraAndACharacterIsCutAwayAroundIt) {
  std::string error;
  auto view = OffscreenView::Create(270, 480, &error);
  if (!view) GTEST_SKIP() << "no OpenGL here: " << error;
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  auto box = [&](const char* name, Vec3 position, Vec3 scale, Color colour) -> GameObject& {
    GameObject& object = engine.CreateObject(name);
    object.AddComponent<MeshFilter>().SetPrimitive(PrimitiveShape::Box);
    object.AddComponent<MeshRenderer>().SetSharedMaterial(std::make_shared<const Material>(name, colour));
    object.GetNode().SetPosition(position);
    object.GetNode().SetLocalScale(scale);
    return object;
  };
  GameObject& camera = engine.CreateObject("Camera");
  camera.AddComponent<Camera>();
  box("Floor", Vec3(0, -0.05f, 0), Vec3(20, 0.1f, 20), Color(0.5f, 0.5f, 0.5f, 1));
  box("Wall", Vec3(0, 1.5f, -2), Vec3(8, 3, 0.5f), Color(0.35f, 0.3f, 0.28f, 1));
  GameObject& character = box("Character", Vec3(-1.2f, 0.8f, 0), Vec3(0.6f, 1.6f, 0.6f), Color(0, 0, 1, 1));
  GameObject& crate = box("Crate", Vec3(1.2f, 0.8f, 0), Vec3(0.6f, 1.6f, 0.6f), Color(1, 0, 0, 1));
  (void)crate;
  // Feet on the floor, the middle of its body where the line of sight aims.
  GameObject& feet = engine.CreateObject("Feet");
  feet.GetNode().SetPosition(Vec3(-1.2f, 0, 0));
  feet.AddComponent<KeepInSight>();
  character.GetNode().SetParent(&feet.GetNode(), true);
  runner.Step();

  SceneView low;
  low.pose.position = Vec3(0, 1.2f, -9);
  low.projection = ProjectionMatrix(*camera.GetComponent<Camera>(), 270.0f / 480.0f);
  low.drawUi = false;
  view->Render(engine, low);
  Frame frame{view->Width(), view->Height(), view->Pixels()};
  EXPECT_GT(frame.CountNear(Vec3(0, 0, 1), 0.6f, 0, 0, frame.width, frame.height), 200)
      << "the character shows through the wall";
  EXPECT_EQ(frame.CountNear(Vec3(1, 0, 0), 0.6f, 0, 0, frame.width, frame.height), 0)
      << "the crate stays hidden behind it";
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// The pixel box (top row first) a UI element covers on the frame.
struct PixelBox {
  int x0, y0, x1, y1;
};
PixelBox BoxOf(Engine& engine, const UiElement& element, const Frame& frame) {
  CanvasMapping mapping = CanvasMapping::ForScreen(engine.GetScreen());
  CanvasRect rect = element.GetCanvasRect();
  Vec2 low = mapping.ToScreen(rect.centre - rect.size * 0.5f);
  Vec2 high = mapping.ToScreen(rect.centre + rect.size * 0.5f);
  return {static_cast<int>(low.x), frame.height - static_cast<int>(high.y), static_cast<int>(high.x),
          frame.height - static_cast<int>(low.y)};
}
// Pixels in the box brighter than `luma`: text over a dark backing, whatever its colour and size.
int CountBrighterIn(const Frame& frame, float luma, PixelBox box) {
  int count = 0;
  for (int y = std::max(0, box.y0); y < std::min(frame.height, box.y1); ++y) {
    for (int x = std::max(0, box.x0); x < std::min(frame.width, box.x1); ++x) {
      if (glm::dot(frame.At(x, y), Vec3(0.3f, 0.59f, 0.11f)) > luma) ++count;
    }
  }
  return count;
}

struct HudShot {
  const char* level;
  int width, height;
};

class HudShots : public Readability, public testing::WithParamInterface<HudShot> {
 protected:
  const UiText& TextAt(const std::string& path) { return *GetEngine().Find(path)->GetComponent<UiText>(); }
  // Written text is drawn bright; a box without it shows only its dark backing.
  void ExpectTextDrawn(const Frame& frame, const std::string& path, int least) {
    const UiText& text = TextAt(path);
    EXPECT_FALSE(text.Text().empty()) << path;
    EXPECT_GT(CountBrighterIn(frame, 0.45f, BoxOf(GetEngine(), text, frame)), least)
        << GetParam().level << ": " << path << " (\"" << text.Text() << "\") is not drawn";
  }
};

// In play the strip shows the cycle's level number and the money, in every level.
TEST_P(HudShots, TheLevelNumberAndTheMoneyShowInPlay) {
  Open(GetParam().level, GetParam().width, GetParam().height);
  if (!view) return;
  runner->Step(30);
  StartPlayWithATap();
  runner->Step(30);
  Frame frame = Render(std::string(GetParam().level) + "-hud");
  EXPECT_TRUE(TextAt("/HUD/HudStatus/Level").Text().starts_with("LEVEL "));
  ExpectTextDrawn(frame, "/HUD/HudStatus/Level", 40);
  ExpectTextDrawn(frame, "/HUD/HudStatus/Money/Amount", 10);
}

// A lost level says why, in words and an icon, on the lose screen.
TEST_P(HudShots, TheLoseScreenNamesTheCause) {
  Open(GetParam().level, GetParam().width, GetParam().height);
  if (!view) return;
  runner->Step(30);
  StartPlayWithATap();
  GameController::Instance->SetEndReason("shot by an archer");
  GameController::Instance->GameOver();
  runner->Step(90);
  Frame frame = Render(std::string(GetParam().level) + "-lose-cause");
  EXPECT_EQ(TextAt("/HUD/LosePanel/Cause/Text").Text(), "Hit by an arrow");
  ExpectTextDrawn(frame, "/HUD/LosePanel/Cause/Text", 100);
  ExpectTextDrawn(frame, "/HUD/LosePanel/Cause/Icon", 100);
}

INSTANTIATE_TEST_SUITE_P(Levels, HudShots,
                         testing::Values(HudShot{"KeyLesson", 390, 844}, HudShot{"FirstRace", 540, 960},
                                         HudShot{"StoneSteps", 390, 844}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace tc
