// Off-screen renders of the sandbox, read back from the PNG they write: the world, its lighting
// and the UI must all show. Skipped only where no GL context can be made at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <stb_image.h>

#include "../../engine/platform/temp_folder.h"
#include "app/desktop/offscreen_view.h"
#include "app/screenshot.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Color At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
  }
};

Image ReadPng(const std::filesystem::path& file) {
  Image image;
  int channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return image;
  image.rgba.assign(data, data + static_cast<size_t>(image.width) * image.height * 4);
  stbi_image_free(data);
  return image;
}

// How many pixels lie near a colour.
int CountNear(const Image& image, Vec3 colour, float tolerance) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (glm::length(Vec3(image.At(x, y)) - colour) < tolerance) ++count;
    }
  }
  return count;
}

// Looking along +z from in front, 96 pixels a unit, the origin at the middle of the picture.
SceneView FrontView() {
  SceneView front;
  front.pose.position = Vec3(0, 0, -10);
  front.projection = glm::orthoLH_NO(-2.8125f, 2.8125f, -5.0f, 5.0f, 0.1f, 100.0f);
  front.drawUi = false;
  return front;
}

// The pixel of a front view at world point (x, y).
Color AtUnits(const Image& image, float x, float y) {
  return image.At(static_cast<int>(270 + x * 96), static_cast<int>(480 - y * 96));
}

bool IsRed(Color c) { return c.r > 0.3f && c.g < 0.1f && c.b < 0.1f; }
bool IsGreen(Color c) { return c.g > 0.3f && c.r < 0.1f && c.b < 0.1f; }

// A primitive drawn in `material`, standing at `position`.
GameObject& PlacePrimitive(Engine& engine, const char* name, PrimitiveShape primitive, Vec3 position,
                           const SharedMaterial& material) {
  GameObject& object = engine.CreateObject(name);
  object.AddComponent<MeshFilter>().SetPrimitive(primitive);
  object.AddComponent<MeshRenderer>().SetSharedMaterial(material);
  object.GetNode().SetPosition(position);
  return object;
}

class OffscreenRender : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    view = OffscreenView::Create(540, 960, &error);
    if (!view) GTEST_SKIP() << "no OpenGL 3.3 context can be created on this machine: " << error;
  }
  // Steps the game a frame and draws `view` of it.
  Image RenderFrame(HeadlessRunner& runner, const SceneView& seen) {
    runner.Step();
    view->Render(runner.GetEngine(), seen);
    return Image{view->Width(), view->Height(), view->Pixels()};
  }
  std::unique_ptr<OffscreenView> view;
  TempFolder folder;
};

TEST_F(OffscreenRender, SandboxShowsLitWorldAndUi) {
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Sandbox", &error)) << error;
  runner.Step(30);
  view->Render(runner.GetEngine());
  std::filesystem::path file = folder / "sandbox.png";
  ASSERT_TRUE(WritePng(file, view->Width(), view->Height(), view->Pixels(), &error)) << error;

  Image image = ReadPng(file);
  ASSERT_EQ(image.width, 540);
  ASSERT_EQ(image.height, 960);
  std::set<std::uint32_t> colours;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    colours.insert(image.rgba[i] << 16 | image.rgba[i + 1] << 8 | image.rgba[i + 2]);
  }
  EXPECT_GT(colours.size(), 200u) << "a lit scene has many shades, a blank one a few";
  // The sky at the top: the camera's background.
  Color sky = image.At(20, 20);
  EXPECT_NEAR(sky.b, 0.8f, 0.02f);
  // Lit sand, somewhat darker and lighter than its material colour.
  EXPECT_GT(CountNear(image, Vec3(0.93f, 0.79f, 0.5f), 0.15f), 5000);
  // The blue digger and the title's white text.
  EXPECT_GT(CountNear(image, Vec3(0.2f, 0.55f, 1.0f), 0.25f), 100);
  EXPECT_GT(CountNear(image, Vec3(1, 1, 1), 0.1f), 100);
}

TEST_F(OffscreenRender, FilledImageShowsOnlyItsFilledPart) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  std::string error;
  ASSERT_TRUE(runner.LoadScene("Sandbox", &error)) << error;
  runner.Step();
  view->Render(engine);
  Image image{view->Width(), view->Height(), view->Pixels()};
  // The bar is 700 of 1080 units wide, filled to 0.6, at 860 units below the centre.
  float scale = 540.0f / 1080.0f;
  int row = static_cast<int>(480 + 860 * scale);
  int filledX = static_cast<int>(270 + (-350 + 700 * 0.3f) * scale);
  int emptyX = static_cast<int>(270 + (-350 + 700 * 0.8f) * scale);
  Color filled = image.At(filledX, row);
  Color empty = image.At(emptyX, row);
  EXPECT_NEAR(filled.r, 1.0f, 0.05f);
  EXPECT_NEAR(filled.g, 0.82f, 0.05f);
  EXPECT_LT(empty.r, 0.5f);
}

TEST(TunnelcrownProgram, ScreenshotOptionWritesAPngAndBadValuesExitWithTwo) {
  TempFolder folder;
  std::string program = std::string(TC_TEST_BINARY_DIR) + "/bin/tunnelcrown";
  std::filesystem::path shot = folder / "shot.png";
  std::string quiet = " >" + (folder / "out.txt").string() + " 2>&1";
  int status = std::system((program + " --frames nope" + quiet).c_str());
  EXPECT_EQ(WEXITSTATUS(status), 2);
  status = std::system(
      (program + " --scene NoSuchScene --headless --frames 1 --data-dir " + folder.Path().string() + quiet).c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  status = std::system((program + " --scene Sandbox --screenshot " + shot.string() + " --at 0.5 --data-dir " +
                        folder.Path().string() + quiet)
                           .c_str());
  if (WEXITSTATUS(status) == 1 && !OffscreenView::Create(8, 8, nullptr)) GTEST_SKIP() << "no OpenGL here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  Image image = ReadPng(shot);
  EXPECT_EQ(image.width, 540);
  EXPECT_EQ(image.height, 960);
}

TEST(TunnelcrownProgram, WindowedLoopRunsItsFramesOnAHiddenDisplay) {
  if (!OffscreenView::Create(8, 8, nullptr)) GTEST_SKIP() << "no OpenGL here";
  TempFolder folder;
  std::string program = std::string(TC_TEST_BINARY_DIR) + "/bin/tunnelcrown";
  std::filesystem::path log = folder / "out.txt";
  // The window loop itself, drawn through SDL's offscreen driver, with sound on the dummy device.
  std::string command = "DISPLAY=:0 SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + program +
                        " --scene Sandbox --frames 20 --data-dir " + folder.Path().string() + " >" + log.string() +
                        " 2>&1";
  int status = std::system(command.c_str());
  std::ifstream stream(log);
  std::string output((std::istreambuf_iterator<char>(stream)), {});
  ASSERT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("running headless"), std::string::npos) << output;
  EXPECT_NE(output.find("done after 20 frames in scene 'Sandbox'"), std::string::npos) << output;
}

TEST_F(OffscreenRender, SmallMeshesOfOneMaterialDrawInOneCallWhereEachStands) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  auto red = std::make_shared<const Material>("Red", Color(1, 0, 0, 1));
  auto green = std::make_shared<const Material>("Green", Color(0, 1, 0, 1));
  auto sphere = [&](const char* name, Vec3 position, const SharedMaterial& material) -> Node& {
    return PlacePrimitive(engine, name, PrimitiveShape::Sphere, position, material).GetNode();
  };
  // Upside down: lit from above all the same, if its normals turned with it.
  sphere("Turned", Vec3(-1.5f, 2, 0), red).SetEulerAngles(Vec3(0, 0, 180));
  // Twice as wide and half as tall.
  sphere("Squashed", Vec3(1.5f, -2, 0), red).SetLocalScale(Vec3(2, 0.5f, 1));
  sphere("Other", Vec3(0, 0, 0), green);
  runner.Step();

  view->Render(engine, FrontView());
  EXPECT_EQ(view->Stats().meshDraws, 2) << "one call for each material";
  Image image{view->Width(), view->Height(), view->Pixels()};
  auto at = [&](float x, float y) { return AtUnits(image, x, y); };
  EXPECT_TRUE(IsRed(at(-1.5f, 2))) << "the turned sphere stands where it was put";
  EXPECT_GT(at(-1.5f, 2.35f).r, at(-1.5f, 1.65f).r + 0.2f) << "its top is the lit side";
  EXPECT_TRUE(IsRed(at(1.5f, -2))) << "the squashed sphere";
  EXPECT_TRUE(IsRed(at(2.35f, -2))) << "across its width";
  EXPECT_FALSE(IsRed(at(1.5f, -1.6f))) << "above its flattened top";
  Color middle = at(0, 0);
  EXPECT_GT(middle.g, 0.3f);
  EXPECT_LT(middle.r, 0.1f);
}

// Standing meshes are batched once and drawn from that batch while nothing moves; one that moves,
// or an object made in place of a destroyed one, draws where and what it is now.
TEST_F(OffscreenRender, StandingMeshesAreBatchedOnceAndWhatChangesDrawsAsItIs) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  auto red = std::make_shared<const Material>("Red", Color(1, 0, 0, 1));
  auto shape = [&](const char* name, PrimitiveShape primitive, Vec3 position) -> GameObject& {
    return PlacePrimitive(engine, name, primitive, position, red);
  };
  shape("Left", PrimitiveShape::Sphere, Vec3(-1.5f, 2, 0));
  GameObject& middle = shape("Middle", PrimitiveShape::Sphere, Vec3(0, 2, 0));
  Node& right = shape("Right", PrimitiveShape::Sphere, Vec3(1.5f, 2, 0)).GetNode();
  auto renderFrame = [&] { return RenderFrame(runner, FrontView()); };
  for (int frame = 0; frame < 60; ++frame) renderFrame();
  renderFrame();
  EXPECT_EQ(view->Stats().meshUploads, 0) << "nothing moved, so nothing is uploaded again";
  EXPECT_EQ(view->Stats().meshDraws, 1);

  right.SetPosition(Vec3(1.5f, -2, 0));
  Image moved = renderFrame();
  EXPECT_TRUE(IsRed(AtUnits(moved, 1.5f, -2))) << "the moved sphere draws where it went";
  EXPECT_FALSE(IsRed(AtUnits(moved, 1.5f, 2))) << "and not where it stood";
  EXPECT_TRUE(IsRed(AtUnits(moved, -1.5f, 2)));

  // A box where the middle sphere was: its corners show, as a sphere's would not.
  engine.Destroy(middle);
  renderFrame();
  shape("Box", PrimitiveShape::Box, Vec3(0, 2, 0));
  Image replaced = renderFrame();
  EXPECT_TRUE(IsRed(AtUnits(replaced, 0.45f, 2.45f))) << "the new object draws its own mesh";
  EXPECT_TRUE(IsRed(AtUnits(replaced, 0, 2)));
}

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// Only what the view may show is drawn; what it leaves out draws again as soon as it comes into
// view, by moving, by its mesh reaching in, or by being switched back on. What a renderer draws
// with is worked out again when its material or its filter's mesh changes.
TEST_F(OffscreenRender, WhatTheViewCannotShowIsLeftOutAndDrawsOnceItComesIntoView) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  auto red = std::make_shared<const Material>("Red", Color(1, 0, 0, 1));
  auto object = [&](const char* name, Vec3 position) -> GameObject& {
    return PlacePrimitive(engine, name, PrimitiveShape::Sphere, position, red);
  };
  GameObject& seen = object("Seen", Vec3(0, 0, 0));
  GameObject& away = object("Away", Vec3(20, 0, 0));
  // A square of its own mesh, first far off to the left, the object itself at the origin.
  GameObject& reaching = engine.CreateObject("Reaching");
  auto square = std::make_shared<Mesh>();
  auto placeSquare = [&square](Vec3 centre) {
    square->SetVertices(std::vector<Vec3>{centre + Vec3(-0.3f, -0.3f, 0), centre + Vec3(-0.3f, 0.3f, 0),
                                          centre + Vec3(0.3f, 0.3f, 0), centre + Vec3(0.3f, -0.3f, 0)});
    square->SetTriangles(std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
    square->RecalculateNormals();
  };
  placeSquare(Vec3(-20, 0, 0));
  reaching.AddComponent<MeshFilter>().SetSharedMesh(square);
  reaching.AddComponent<MeshRenderer>().SetSharedMaterial(red);

  auto renderFrame = [&] { return RenderFrame(runner, FrontView()); };

  Image first = renderFrame();
  EXPECT_EQ(view->Stats().culled, 2) << "the sphere and the square far to the sides";
  EXPECT_TRUE(IsRed(AtUnits(first, 0, 0)));

  away.GetNode().SetPosition(Vec3(-1.5f, 2, 0));
  placeSquare(Vec3(1.5f, -2, 0));
  Image inView = renderFrame();
  EXPECT_EQ(view->Stats().culled, 0);
  EXPECT_TRUE(IsRed(AtUnits(inView, -1.5f, 2))) << "the sphere that moved into view";
  EXPECT_TRUE(IsRed(AtUnits(inView, 1.5f, -2))) << "the square whose mesh was rebuilt in view";

  away.SetActive(false);
  Image hidden = renderFrame();
  EXPECT_FALSE(IsRed(AtUnits(hidden, -1.5f, 2))) << "switched off";
  away.SetActive(true);
  EXPECT_TRUE(IsRed(AtUnits(renderFrame(), -1.5f, 2))) << "and on again";
  // Off, changed while off, and on again between two frames.
  away.SetActive(false);
  away.GetComponent<MeshFilter>()->SetPrimitive(PrimitiveShape::Box);
  away.SetActive(true);
  EXPECT_TRUE(IsRed(AtUnits(renderFrame(), -1.5f + 0.45f, 2.45f))) << "the box it became while off";

  seen.GetComponent<MeshRenderer>()->GetMaterial().SetColor(Color(0, 1, 0, 1));
  Image recoloured = renderFrame();
  EXPECT_TRUE(IsGreen(AtUnits(recoloured, 0, 0))) << "its own material's new colour";
  seen.GetComponent<MeshFilter>()->SetPrimitive(PrimitiveShape::Box);
  EXPECT_TRUE(IsGreen(AtUnits(renderFrame(), 0.45f, 0.45f))) << "a box's corner, where a sphere has none";
}

}  // namespace
}  // namespace tc
