// Render data components: scene fields, the material library, own material instances, meshes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

// Holds the assets of one test under a fixed name in the system's temporary folder. The
// constructor clears whatever an earlier run left there, so two of these with the same name must
// not exist at the same time.
class AssetsFolder {
 public:
  explicit AssetsFolder(const std::string& name) : _root(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root / "scenes");
  }
  ~AssetsFolder() { std::filesystem::remove_all(_root); }
  // The stream is a temporary, so the text is flushed and the file closed by the end of the
  // statement, before a runner reads it. The root and "scenes" are the only folders made, so other
  // subfolders would have to be created first.
  void Write(const std::string& relative, const std::string& text) const { std::ofstream(_root / relative) << text; }
  RunnerOptions Options() const {
    RunnerOptions options;
    options.assetsFolder = _root;
    return options;
  }

 private:
  std::filesystem::path _root;
};

TEST(RenderComponents, SceneNamesMaterialsAndPrimitives) {
  AssetsFolder folder("tc_render_scene");
  folder.Write("materials.json", R"({"Sand": {"color": [1, 0.5, 0, 1], "colors": {"_EmissionColor": [0, 0, 0, 1]}}})");
  folder.Write("scenes/A.json", R"({"objects": [
    {"name": "Box", "components": [
      {"type": "MeshFilter", "_primitive": "box"},
      {"type": "MeshRenderer", "_material": "Sand", "_blobShadow": true}]},
    {"name": "Other", "components": [{"type": "MeshRenderer", "_material": "Sand"}]},
    {"name": "Cam", "components": [{"type": "Camera", "_fieldOfView": 40, "_orthographic": true}]}
  ]})");
  HeadlessRunner runner(folder.Options());
  std::string error;
  ASSERT_TRUE(runner.LoadScene("A", &error)) << error;
  Engine& engine = runner.GetEngine();
  auto* box = engine.Find("/Box")->GetComponent<MeshRenderer>();
  auto* other = engine.Find("/Other")->GetComponent<MeshRenderer>();
  EXPECT_EQ(engine.Find("/Box")->GetComponent<MeshFilter>()->Primitive(), PrimitiveShape::Box);
  EXPECT_TRUE(box->BlobShadow());
  ASSERT_TRUE(box->GetSharedMaterial());
  // Naming the same material gives both renderers the same shared one, which is what makes the
  // separate copy below matter.
  EXPECT_EQ(box->GetSharedMaterial(), other->GetSharedMaterial());
  EXPECT_EQ(box->DrawnMaterial()->GetColor(), Color(1, 0.5f, 0, 1));

  // Writing goes to the renderer's own copy; the other user of the material keeps its colour.
  box->GetMaterial().SetColor(Color(0, 1, 0, 1));
  box->GetMaterial().SetColor(kEmissionColorProperty, Color(0, 1, 0, 1));
  // From the first GetMaterial call on, this renderer draws its own copy. The second write above
  // went to that copy too, so the emission colour of the shared material is still black below.
  EXPECT_TRUE(box->HasOwnMaterial());
  EXPECT_EQ(box->DrawnMaterial()->GetColor(), Color(0, 1, 0, 1));
  EXPECT_EQ(other->DrawnMaterial()->GetColor(), Color(1, 0.5f, 0, 1));
  EXPECT_EQ(other->DrawnMaterial()->GetColor(kEmissionColorProperty), Color(0, 0, 0, 1));
  EXPECT_EQ(engine.Find("/Cam")->GetComponent<Camera>()->FieldOfView(), 40);
}

TEST(RenderComponents, BadMaterialsStopTheLoadWithOneMessage) {
  // Each row pairs a materials file with one component and the text the error must contain. The
  // rows cover an unknown name, a colour of the wrong length, broken JSON, a name of the wrong
  // type and an unknown primitive.
  struct Case {
    const char* materials;
    const char* scene;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"Sand": {"color": [1, 1, 1, 1]}})", R"({"type": "MeshRenderer", "_material": "Mud"})",
       "unknown material 'Mud'"},
      {R"({"Sand": {"color": [1, 1]}})", R"({"type": "MeshRenderer", "_material": "Sand"})",
       "a colour is an array of 4"},
      {R"({"Sand": )", R"({"type": "MeshRenderer", "_material": "Sand"})", "materials.json"},
      {R"({})", R"({"type": "MeshRenderer", "_material": 3})", "expected a material name"},
      {R"({})", R"({"type": "MeshFilter", "_primitive": "teapot"})", "expected one of"},
  };
  for (const Case& c : cases) {
    AssetsFolder folder("tc_render_bad");
    folder.Write("materials.json", c.materials);
    // The component is spliced in as the sole one of object X, so the path in the message is
    // known.
    folder.Write("scenes/A.json", std::string(R"({"objects": [{"name": "X", "components": [)") + c.scene + "]}]}");
    HeadlessRunner runner(folder.Options());
    std::string error;
    // Even the broken materials file shows up here, as a failed load with a message, and not while
    // the runner is being built.
    EXPECT_FALSE(runner.LoadScene("A", &error)) << c.scene;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // Errors in the materials file name the object as well, so the message leads back to the scene
    // entry that needed the material.
    EXPECT_NE(error.find("/X"), std::string::npos) << error;
  }
}

TEST(Mesh, NormalsFollowTheWindingAndEveryChangeBumpsTheVersion) {
  Mesh mesh;
  auto version = mesh.Version();
  // The fourth vertex belongs to no triangle; it is there for the normals check below.
  mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}});
  EXPECT_NE(mesh.Version(), version);
  EXPECT_TRUE(mesh.SetTriangles({0, 1, 2}));
  // Index 9 is out of range for four vertices, and the next list is not a multiple of three. Both
  // are refused whole, so the three indices set before stay.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 9}));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}));
  EXPECT_EQ(mesh.Triangles().size(), 3u);
  version = mesh.Version();
  mesh.RecalculateNormals();
  EXPECT_NE(mesh.Version(), version);
  ASSERT_EQ(mesh.Normals().size(), 4u);
  // Clockwise seen from above faces up.
  EXPECT_NEAR(mesh.Normals()[0].y, 1, 1e-6);
  // A vertex without a triangle has no face to take a normal from and gets straight up instead.
  EXPECT_NEAR(mesh.Normals()[3].y, 1, 1e-6);
  Mesh second;
  // Versions differ between meshes too, so a version seen on one mesh is not mistaken for
  // another's.
  EXPECT_NE(second.Version(), mesh.Version());
  // Shrinking the vertices below what the triangles name drops the triangles.
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}});
  // With two vertices left, index 2 points past the end.
  EXPECT_TRUE(mesh.Triangles().empty());
}

TEST(SkinnedMeshRenderer, WeightsByIndex) {
  HeadlessRunner runner;
  auto& renderer = runner.GetEngine().CreateObject("Body").AddComponent<SkinnedMeshRenderer>();
  renderer.SetBlendShapeWeight(2, 50);
  // A negative index is ignored, while an index that was not set reads as 0, even past the highest
  // one set.
  renderer.SetBlendShapeWeight(-1, 10);
  EXPECT_EQ(renderer.GetBlendShapeWeight(2), 50);
  EXPECT_EQ(renderer.GetBlendShapeWeight(0), 0);
  EXPECT_EQ(renderer.GetBlendShapeWeight(7), 0);
}

TEST(ParticleSystem, PlaysStopsAndRepeatsForASeed) {
  // Plays one effect from start to end in an engine of its own and returns a particle position, so
  // that two runs can be compared.
  auto run = [] {
    HeadlessRunner runner;
    GameObject& carrier = runner.GetEngine().CreateObject("Carrier");
    GameObject& effect = runner.GetEngine().CreateObject("Fx", &carrier.GetNode());
    auto& fx = effect.AddComponent<ParticleSystem>();
    fx.Play();
    EXPECT_TRUE(fx.IsPlaying());
    runner.Step(30);
    EXPECT_GT(fx.ParticleCount(), 0);
    // Detaching leaves the effect without a parent but does not stop it; its particles carry on
    // without the carrier.
    fx.Detach();
    EXPECT_EQ(effect.GetNode().Parent(), nullptr);
    fx.Stop();
    EXPECT_FALSE(fx.IsPlaying());
    // Stop ends the playing at once, but particles already in the air live on, so IsAlive turns
    // false later than IsPlaying.
    EXPECT_TRUE(fx.IsAlive());
    // Copied before stepping further, because the particles are gone after the next 120 steps. The
    // count checked above makes index 0 valid.
    Vec3 first = fx.Particles()[0].position;
    runner.Step(120);
    EXPECT_FALSE(fx.IsAlive());
    return first;
  };
  // Compared exactly: with the same seed and the same steps, the positions must match to the last
  // bit.
  EXPECT_EQ(run(), run());
}

TEST(VirtualCamera, LiveCameraPlacesTheSceneCamera) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  GameObject& target = engine.CreateObject("Player");
  target.GetNode().SetPosition({1, 0, 2});
  auto& camera = engine.CreateObject("Main").AddComponent<Camera>();
  auto& play = engine.CreateObject("Play").AddComponent<VirtualCamera>();
  play.SetFollow(&target.GetNode());
  play.SetFollowOffset({0, 10, -5});
  runner.Step();
  // Target plus offset: (1, 0, 2) + (0, 10, -5) = (1, 10, -3). The scene camera is moved during
  // the step, not when the offset is set.
  EXPECT_EQ(camera.GetNode().Position(), Vec3(1, 10, -3));
  play.SetAmplitudeGain(2);
  runner.Step();
  // The gain shakes the camera around its place: it must move, but by less than half a unit.
  EXPECT_NE(camera.GetNode().Position(), Vec3(1, 10, -3));
  EXPECT_LT(glm::distance(camera.GetNode().Position(), Vec3(1, 10, -3)), 0.5f);
}

TEST(VirtualCamera, TheHighestPriorityEnabledSetUpIsLive) {
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  auto& play = engine.CreateObject("Play").AddComponent<VirtualCamera>();
  auto& finish = engine.CreateObject("Finish").AddComponent<VirtualCamera>();
  // Both have the same priority at first, and the tie goes to the one created first.
  EXPECT_TRUE(play.IsLive());
  EXPECT_FALSE(finish.IsLive());
  finish.SetPriority(20);
  EXPECT_TRUE(finish.IsLive());
  // Switching the object off passes the role on at once, without a step.
  finish.GetGameObject().SetActive(false);
  EXPECT_TRUE(play.IsLive());
  // Switched on again so that it is live once more, and the destruction alone makes it give way.
  finish.GetGameObject().SetActive(true);
  engine.Destroy(finish.GetGameObject());
  runner.Step();
  EXPECT_TRUE(play.IsLive());
}

}  // namespace
}  // namespace tc
